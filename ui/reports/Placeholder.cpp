// Filled in as the windows of this folder are written.
namespace {
[[maybe_unused]] constexpr int kPlaceholder = 0;
}
