/*
 * Throws the stored exception when the chosen file is opened or created, plants a read fault once
 * in the constructor so that it strikes during later reads, and passes other calls on to m_files.
 */
#include "throwing_file_system.h"

namespace velmic::test {

ThrowingFileSystem::ThrowingFileSystem(Fault fault) : m_fault(std::move(fault)) {
    if (m_fault.where == Where::Read) m_files.setInputFault(m_fault.name, {m_fault.readAfter, -1, m_fault.error});
}

std::unique_ptr<InputFile> ThrowingFileSystem::openForReading(const std::string& name) {
    if (strikes(Where::Open, name)) std::rethrow_exception(m_fault.error);
    return m_files.openForReading(name);
}

std::unique_ptr<OutputFile> ThrowingFileSystem::createOutput(const std::string& name) {
    // Thrown before m_files is asked, so no output is begun.
    if (strikes(Where::Create, name)) std::rethrow_exception(m_fault.error);
    return m_files.createOutput(name);
}

}  // namespace velmic::test
