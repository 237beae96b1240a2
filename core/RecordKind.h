#pragma once

// The two kinds of record: every timeline, chart, report, selection window and
// exchange file holds one or the other.
enum class RecordKind { People, Events };
