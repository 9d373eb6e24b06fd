// Linked as an object file into everything that links quelvo_display, so this
// runs before main() even though nothing refers to it.
#include <DefaultDisplay.h>

namespace {

[[maybe_unused]] const bool sInstalled = (DefaultDisplay::Install(), true);

} // namespace
