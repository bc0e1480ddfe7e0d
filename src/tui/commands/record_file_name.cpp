#include "tui/commands/record_file_name.h"

#include "tui/kit/cp437.h"

namespace commands {

OfferedName OfferName(const std::string& path, const std::filesystem::path& workingDir, size_t maxLength) {
  const std::string whole = kit::Cp437FromUtf8(path);
  if (whole.size() <= maxLength) return {whole, path};
  const std::filesystem::path asPath(path);
  if (!workingDir.empty()) {
    const std::string relative = kit::Cp437FromUtf8(asPath.lexically_relative(workingDir).string());
    if (!relative.empty() && relative.size() <= maxLength) return {relative, path};
  }
  const std::string base = kit::Cp437FromUtf8(asPath.filename().string());
  return {base.substr(0, maxLength), path};
}

std::string SavePath(const OfferedName& offered, const std::string& edited) {
  return edited == offered.text ? offered.path : kit::Cp437ToUtf8(edited);
}

}  // namespace commands
