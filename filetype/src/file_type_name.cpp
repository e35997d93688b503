#include "velmic/file_type.h"

namespace velmic {

std::string FileType::name() const { return description.substr(0, description.find(',')); }

}  // namespace velmic
