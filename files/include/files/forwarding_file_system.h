// File systems and files that pass everything on to others, so that one that
// changes a single operation overrides only that one.
#pragma once

#include <memory>
#include <string>

#include "files/file_io.h"

namespace velmic {

// Each wrapper holds another object of its own interface and hands the calls to it; a derived
// class reaches that object through inner(). The file system wrapper only borrows its target,
// while the two file wrappers own theirs and destroy it with themselves. openInput() and
// createOutput() return what the inner file system made, so a derived class that wants those files
// wrapped must override them.
class ForwardingFileSystem : public FileSystem {
public:
    // inner is kept by reference, so it must outlive this object.
    explicit ForwardingFileSystem(FileSystem& inner) : m_inner(inner) {}

    OpenedInput openInput(const std::string& name) override { return m_inner.openInput(name); }
    CreatedOutput createOutput(const std::string& name, const OutputPolicy& policy) override {
        return m_inner.createOutput(name, policy);
    }
    std::int64_t measure(const std::string& name) override { return m_inner.measure(name); }
    bool nameTaken(const std::string& name) override { return m_inner.nameTaken(name); }
    bool sameFile(const std::string& first, const std::string& second) override {
        return m_inner.sameFile(first, second);
    }

protected:
    FileSystem& inner() const { return m_inner; }

private:
    FileSystem& m_inner;
};

class ForwardingInputFile : public InputFile {
public:
    // inner must not be null: the calls below dereference it unchecked.
    explicit ForwardingInputFile(std::unique_ptr<InputFile> inner) : m_inner(std::move(inner)) {}

    std::int64_t read(std::uint8_t* buffer, std::size_t size) override { return m_inner->read(buffer, size); }
    std::int64_t length() override { return m_inner->length(); }
    // Uses the inner file's own skip(), so bytes passed over here do not reach a read() overridden
    // in a derived class.
    std::int64_t skip(std::int64_t count) override { return m_inner->skip(count); }
    std::optional<SystemHandle> systemHandle() const override { return m_inner->systemHandle(); }
    Readers readers() const override { return m_inner->readers(); }
    std::optional<FileStamp> stamp() const override { return m_inner->stamp(); }
    SystemError lastError() const override { return m_inner->lastError(); }

protected:
    InputFile& inner() const { return *m_inner; }

private:
    std::unique_ptr<InputFile> m_inner;
};

class ForwardingOutputFile : public OutputFile {
public:
    explicit ForwardingOutputFile(std::unique_ptr<OutputFile> inner) : m_inner(std::move(inner)) {}

    bool write(const std::uint8_t* data, std::size_t size) override { return m_inner->write(data, size); }
    // Bytes copied this way do not pass through this object's write(), so a class that changes
    // write() has to consider this call too.
    CopyResult copyFrom(InputFile& input, std::int64_t maxBytes) override { return m_inner->copyFrom(input, maxBytes); }
    OutputStatus commit() override { return m_inner->commit(); }
    SystemError lastError() const override { return m_inner->lastError(); }

protected:
    OutputFile& inner() const { return *m_inner; }

private:
    std::unique_ptr<OutputFile> m_inner;
};

}  // namespace velmic
