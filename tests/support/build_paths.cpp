/*
 * Turns the two macros set by the build into constants.
 */
#include "support/build_paths.h"

namespace testing_paths {

const char* const kMagstripeBinary = MAGSTRIPE_BINARY;
const char* const kSourceDir = MAGSTRIPE_SOURCE_DIR;

}  // namespace testing_paths
