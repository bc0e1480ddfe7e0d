#pragma once
// German words for a failed file operation, for messages on the prompt line.

#include <string>

#include "storage/file_io.h"

namespace storage {

// A short reason in CP437, by the failure's runtime error number.
std::string GermanReason(const FileResult& failure);

}  // namespace storage
