#pragma once

#include <cstdint>

#include "core/TimelineDatabase.h"

// A synthetic data set that looks like a real one: people and events with
// plausible names, spans of years from the ancient world to today (BCE years
// included), Known, Approx and Reign dates, one- and two-line descriptions, and
// all four lists named. Records are in Year1 order, as the editors keep them.
// About one record in fifty has no occupation (people) or no group (events), so
// the selection leaves it out. The same seed gives the same data set.
TimelineDatabase GenerateDataSet(int people, int events, std::uint32_t seed = 1);
