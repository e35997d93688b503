// The main window's rules driven through MainWindowCore with a recording
// window and files in memory, activated as at start-up, for the suites
// that test them.
#pragma once

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "bmp_fixture.h"
#include "files/forwarding_file_system.h"
#include "memory_file_system.h"
#include "recording_window.h"
#include "window_core/main_window_core.h"

namespace velmic::test {

using Strings = std::vector<std::string>;

inline constexpr char kTitle[] = "Velmic";

// A box as the recording window records it.
inline std::string plain(const std::string& text) { return std::string("plain|") + kTitle + "|" + text; }
inline std::string error(const std::string& text) { return std::string("error|") + kTitle + "|" + text; }

// Files in memory whose outputs wait, once created, until the test lets
// them go on: the work is then surely under way.
class HeldFileSystem final : public ForwardingFileSystem {
public:
    explicit HeldFileSystem(FileSystem& inner) : ForwardingFileSystem(inner) {}

    CreatedOutput createOutput(const std::string& name, const OutputPolicy& policy) override {
        if (hold) {
            reached.set_value();
            release.get_future().wait();
        }
        return ForwardingFileSystem::createOutput(name, policy);
    }

    bool hold = false;
    std::promise<void> reached;
    std::promise<void> release;
};

class MainWindowCoreTest : public ::testing::Test {
protected:
    void SetUp() override { core->FormActivate(); }

    void settle() {
        ASSERT_TRUE(window.settle([this] { return core->working(); }));
    }
    void chooseCarrier(const std::string& name) {
        window.choose(name);
        core->BitBtnCarrierClick();
        settle();
    }
    void chooseMessage(const std::string& name) {
        window.choose(name);
        core->BitBtnMessageClick();
        settle();
    }
    void run(const std::string& saveName) {
        window.choose(saveName);
        core->BitBtnRunClick();
        settle();
    }
    void put(const std::string& name, const BmpSetup& setup) { memory.put(name, makeBmp(setup)); }
    // Hides m.bin in c.bmp into out.bmp, and returns with the run held once
    // its output is created.
    void startHeldRun() {
        put("c.bmp", {512, 256});
        memory.put("m.bin", patternBytes(1000));
        chooseCarrier("c.bmp");
        chooseMessage("m.bin");
        files.hold = true;
        window.choose("out.bmp");
        core->BitBtnRunClick();
        files.reached.get_future().wait();
    }

    fakes::MemoryFileSystem memory;
    HeldFileSystem files{memory};
    RecordingWindow window;
    std::unique_ptr<MainWindowCore> core = std::make_unique<MainWindowCore>(window, files, window, kTitle);
};

}  // namespace velmic::test
