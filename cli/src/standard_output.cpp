#include "cli/standard_output.h"

#include "files/system_file_system.h"

namespace velmic::cli {

bool isStandardOutputName(const std::string& name) { return name == kStandardOutputName; }

// Written in place, whether or not replacing is allowed: the codec checks
// everything it can before the first byte, which leaves only read and write
// errors midway.
CreatedOutput StandardOutputFileSystem::createOutput(const std::string& name, const OutputPolicy& policy) {
    if (isStandardOutputName(name)) return descriptorOutput(m_standardOutputFd, policy.flush);
    return ForwardingFileSystem::createOutput(name, policy);
}

}  // namespace velmic::cli
