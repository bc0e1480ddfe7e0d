#pragma once
// Where the built program and the source tree are. Only build_paths.cpp
// knows them, so the other tests compile the same in every build folder.

namespace testing_paths {

extern const char* const kMagstripeBinary;
extern const char* const kSourceDir;

}  // namespace testing_paths
