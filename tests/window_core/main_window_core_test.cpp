// The main window's rules, driven through MainWindowCore with a recording
// window and files in memory: the enabled states after each command, the
// Carrier command's steps and failures, the Message and Run commands with
// the order of Run's checks, the reports of hiding and recovering, the
// previews' sizes, cancel and close during work, and drops.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bmp_fixture.h"
#include "main_window_fixture.h"
#include "row_name.h"
#include "typed_files.h"
#include "window_core/command_failure.h"
#include "window_core/picture_loader.h"
#include "windows/home_page.h"

namespace velmic::test {
namespace {

TEST_F(MainWindowCoreTest, StartsWithTheBoxFromTheWindowAndOnlyCarrierAnswering) {
    EXPECT_EQ(core->previewBoxWidth(), 257);
    EXPECT_EQ(core->previewBoxHeight(), 257);
    EXPECT_EQ(core->runMode(), 0);
    EXPECT_FALSE(core->commandEnabled(Command::Message));
    EXPECT_FALSE(core->commandEnabled(Command::Run));
    EXPECT_EQ(core->carrierFileName(), "");
    EXPECT_EQ(window.focused, std::vector<FocusStop>{FocusStop::BitBtnCarrier});
    // Later activations leave the box as the first one found it, and the focus where it is.
    window.sizePreview(Preview::Image1, {100, 50, true});
    core->FormActivate();
    EXPECT_EQ(core->previewBoxWidth(), 257);
    EXPECT_EQ(core->previewBoxHeight(), 257);
    EXPECT_EQ(window.focused, std::vector<FocusStop>{FocusStop::BitBtnCarrier});
}

// What the window knows of the carrier, and all that follows from it.
struct CarrierStateRow {
    const char* name;
    Bytes carrier;  // none: the dialog is cancelled
    CarrierState::Kind kind;
    bool message;
    bool run;
    std::int64_t cleanSize;
    const char* proposal;  // the name the save dialog proposes
    int runMode;
};

class CarrierStateTable : public MainWindowCoreTest, public ::testing::WithParamInterface<CarrierStateRow> {};

TEST_P(CarrierStateTable, GivesTheEnabledStatesTheDropsAndTheProposal) {
    const CarrierStateRow& row = GetParam();
    // From a cryptic carrier, so that every state is a change.
    memory.put("before.bmp", withHiddenMessage(makeBmp({16, 16}), {1, 2, 3}));
    chooseCarrier("before.bmp");
    window.boxes.clear();
    if (row.carrier.empty()) {
        window.cancel();
        core->BitBtnCarrierClick();
        settle();
    } else {
        memory.put("holiday.bmp", row.carrier);
        chooseCarrier("holiday.bmp");
    }
    const CarrierState& carrier = core->carrier();
    EXPECT_EQ(carrier.kind(), row.kind);
    EXPECT_EQ(carrier.enables(Command::Message), row.message);
    EXPECT_EQ(carrier.enables(Command::Run), row.run);
    EXPECT_EQ(window.enabled(Command::Message), row.message);
    EXPECT_EQ(window.enabled(Command::Run), row.run);
    EXPECT_EQ(carrier.cleanSize(), row.cleanSize);
    EXPECT_EQ(carrier.recoveredFileName(), row.proposal);
    // A cancel keeps RunMode, as it keeps the previews.
    EXPECT_EQ(core->runMode(), row.runMode);
    // A message is dropped on a clean carrier alone.
    const auto messageDrop = row.message ? std::optional(MainWindowCore::DropCommand::Message) : std::nullopt;
    EXPECT_EQ(core->dropCommand("m.bin"), messageDrop);
    if (!row.run) return;
    window.cancel();
    core->BitBtnRunClick();
    settle();
    EXPECT_EQ(window.dialogs.back().initialName, row.proposal);
}

INSTANTIATE_TEST_SUITE_P(
    States, CarrierStateTable,
    ::testing::Values(CarrierStateRow{"cancelled", {}, CarrierState::Kind::None, false, false, -1, "", 1},
                      CarrierStateRow{
                          "not a bitmap", {'t', 'e', 'x', 't'}, CarrierState::Kind::None, false, false, -1, "", 1},
                      // 54 + 3 x 16 x 16 bytes.
                      CarrierStateRow{"clean", makeBmp({16, 16}), CarrierState::Kind::Clean, true, true, 822, "", 0},
                      CarrierStateRow{"cryptic", withHiddenMessage(makeBmp({64, 64}), textFile()),
                                      CarrierState::Kind::Cryptic, false, true, -1, "holiday.txt", 1},
                      // It claims more than it can hold: nothing is proposed for it.
                      CarrierStateRow{"cryptic, implausible", makeBmp({16, 16, 24, false, 5000}),
                                      CarrierState::Kind::Cryptic, false, true, -1, "", 1},
                      // Taken, though it cannot be scaled: 54 bytes of header alone.
                      CarrierStateRow{"width 0", makeBmp({0, 16}), CarrierState::Kind::Clean, true, true, 54, "", 0}),
    rowName<CarrierStateRow>);

// Every button and menu item runs the handler its design names, the menu's
// doing as the buttons do; an action of another window does nothing here.
TEST_F(MainWindowCoreTest, EachActionRunsItsHandler) {
    using design::Action;
    const std::string selectCarrier = "dialog Please select a BMP file";
    const std::string selectMessage = "dialog Please select a file which you want to encrypt";
    // No message was chosen.
    const std::string run = "dialog Please save the encrypted BMP file, plain|Velmic|Message file is NOT Ready";
    const struct {
        Action action;
        std::string did;
    } rows[] = {
        {Action::BitBtnCarrierClick, selectCarrier},
        {Action::Carrier1Click, selectCarrier},
        {Action::BitBtnMessageClick, selectMessage},
        {Action::Message1Click, selectMessage},
        {Action::BitBtnRunClick, run},
        {Action::Run1Click, run},
        {Action::Close, "closed"},
        {Action::Exit1Click, "closed"},
        {Action::VelmicHelp1Click, "Help shown"},
        {Action::HomePage1Click, "opened " + homePageAddress()},
        {Action::About1Click, "About shown"},
        {Action::None, ""},
        {Action::Button1Click, ""},
        {Action::Label1Click, ""},
    };
    put("c.bmp", {16, 16});
    for (const auto& row : rows) {
        chooseCarrier("c.bmp");
        window.dialogs.clear();
        window.boxes.clear();
        window.opened.clear();
        window.aboutShown = window.helpShown = window.closed = 0;
        // Every dialog is cancelled.
        core->perform(row.action);
        settle();
        std::vector<std::string> did;
        for (const auto& dialog : window.dialogs) did.push_back("dialog " + dialog.setup.title);
        did.insert(did.end(), window.boxes.begin(), window.boxes.end());
        for (const std::string& address : window.opened) did.push_back("opened " + address);
        if (window.closed > 0) did.emplace_back("closed");
        if (window.helpShown > 0) did.emplace_back("Help shown");
        if (window.aboutShown > 0) did.emplace_back("About shown");
        std::string joined;
        for (const std::string& one : did) joined += (joined.empty() ? "" : ", ") + one;
        EXPECT_EQ(joined, row.did) << static_cast<int>(row.action);
    }
}

struct CarrierRow {
    const char* name;
    BmpSetup setup;
    // The first entry also picks the preview whose pixels are checked.
    Strings shown;
    PreviewSize size;
    // Only what follows the file size in the carrier panel; the test puts "Carrier: " and the size
    // of the file in memory before it.
    const char* panel0;
    const char* panel2;
    bool message;
    int runMode;
};

class CarrierTable : public MainWindowCoreTest, public ::testing::WithParamInterface<CarrierRow> {};

TEST_P(CarrierTable, ClassifiesShowsSizesAndSummarises) {
    const CarrierRow& row = GetParam();
    put("c.bmp", row.setup);
    chooseCarrier("c.bmp");
    EXPECT_EQ(window.boxes, Strings{});
    EXPECT_EQ(window.shownPreviews(), row.shown);
    // The hidden previews get the size as well, not just the shown one. Image2 relies on it later,
    // when Run shows its result there.
    for (const Preview preview : {Preview::Image1, Preview::Image2, Preview::Image3})
        EXPECT_EQ(window.preview(preview).size, row.size);
    const auto& shown = window.preview(row.shown.front() == "Image1" ? Preview::Image1 : Preview::Image3);
    EXPECT_TRUE(shown.filled);
    EXPECT_GT(shown.pixels.width, 0u);
    const std::string size = std::to_string(memory.find("c.bmp")->size());
    EXPECT_EQ(window.panel(Panel::CarrierDetails).text, "Carrier: " + size + row.panel0);
    EXPECT_EQ(window.panel(Panel::MessageDetails).text, row.panel2);
    EXPECT_EQ(window.panel(Panel::ProcessStatus).text, "Process status");
    EXPECT_EQ(core->commandEnabled(Command::Message), row.message);
    EXPECT_EQ(window.enabled(Command::Message), row.message);
    EXPECT_TRUE(window.enabled(Command::Run));
    EXPECT_EQ(core->runMode(), row.runMode);
    EXPECT_EQ(core->carrierFileName(), "c.bmp");
}

// A picture that fits the 257 x 257 box gets the box with stretch off. A larger one is scaled and
// cut to whole pixels: 512 x 256 gives 257 by 256 * 257 / 512 = 128.5, so 128. For 258 x 258 exact
// arithmetic would give 257 both ways, and the expected 256 pins the fraction lost on the way. A
// top-down picture shows its height as -256 but scales as 256. The fifth setup value is the hidden
// message's size; when it is not 0, Image3 is shown and the run mode is 1.
INSTANTIATE_TEST_SUITE_P(
    Carriers, CarrierTable,
    ::testing::Values(
        CarrierRow{"clean, fits", {100, 80}, {"Image1"}, {257, 257, false}, "  clean 100 X 80", "No Message", true, 0},
        CarrierRow{
            "clean, too wide", {512, 256}, {"Image1"}, {257, 128, true}, "  clean 512 X 256", "No Message", true, 0},
        CarrierRow{
            "clean, too tall", {300, 600}, {"Image1"}, {128, 257, true}, "  clean 300 X 600", "No Message", true, 0},
        CarrierRow{
            "extended precision", {258, 258}, {"Image1"}, {257, 256, true}, "  clean 258 X 258", "No Message", true, 0},
        CarrierRow{"top-down",
                   {512, 256, 24, true},
                   {"Image1"},
                   {257, 128, true},
                   "  clean 512 X -256",
                   "No Message",
                   true,
                   0},
        CarrierRow{"cryptic",
                   {64, 64, 24, false, 1000},
                   {"Image3"},
                   {257, 257, false},
                   "  cryptic 64 X 64",
                   "Message Size: 1000",
                   false,
                   1}),
    rowName<CarrierRow>);

// Each row starts from a clean 512 x 256 carrier, shown in Image1 at 257 x 128.
struct FailureRow {
    const char* name;
    const char* file;  // empty: the dialog is cancelled
    Bytes content;     // none: no such file
    // Empty when no box is expected.
    const char* box;
    const char* panel2;
    const char* shown;
    // True when the shown preview must have lost its pixels. When false and Image1 is shown, it
    // has to keep the pixels of before.bmp.
    bool shownEmptied;
    int runMode;
};

class CarrierFailureTable : public MainWindowCoreTest, public ::testing::WithParamInterface<FailureRow> {};

TEST_P(CarrierFailureTable, DisablesTheCommandsAndShowsNoCarrier) {
    const FailureRow& row = GetParam();
    // A working carrier comes first, so that leftovers can be told from a fresh state: both
    // commands are enabled, the previews are sized and Image1 holds pixels before the failing
    // choice is made.
    put("before.bmp", {512, 256});
    chooseCarrier("before.bmp");
    window.boxes.clear();
    const PreviewPixels before = window.preview(Preview::Image1).pixels;
    ASSERT_GT(before.width, 0u);

    // The "missing" and "empty file" rows both have empty content, so the name tells them apart:
    // empty.bmp has to exist with 0 bytes, while missing.bmp must not exist at all.
    if (!row.content.empty() || std::string(row.file) == "empty.bmp") memory.put(row.file, row.content);
    if (*row.file == '\0') {
        window.cancel();
        core->BitBtnCarrierClick();
        settle();
    } else {
        chooseCarrier(row.file);
    }

    const Strings boxes = *row.box == '\0' ? Strings{} : Strings{std::string(row.box)};
    EXPECT_EQ(window.boxes, boxes);
    // The carrier name follows the choice even when the file then fails; only a cancelled dialog
    // leaves it empty. The name alone therefore does not tell that a carrier is usable.
    EXPECT_EQ(core->carrierFileName(), row.file);
    EXPECT_EQ(window.panel(Panel::CarrierDetails).text, "");
    EXPECT_EQ(window.panel(Panel::CarrierDetails).toolTip, "");
    EXPECT_EQ(window.panel(Panel::CarrierDetails).mark, PanelMark::None);
    EXPECT_EQ(window.panel(Panel::MessageDetails).text, row.panel2);
    EXPECT_EQ(window.shownPreviews(), Strings{row.shown});
    const auto& shown = window.preview(std::string(row.shown) == "Image1" ? Preview::Image1 : Preview::Image3);
    // Emptied pixels are told by their width of 0 and not by the filled flag, which fillPreview
    // sets even when it is handed an empty picture.
    if (row.shownEmptied) {
        EXPECT_EQ(shown.pixels.width, 0u);
        EXPECT_EQ(window.panel(Panel::MessageDetails).toolTip, "");
    } else if (std::string(row.shown) == "Image1") {
        EXPECT_EQ(shown.pixels.pixels, before.pixels);
    }
    EXPECT_FALSE(window.enabled(Command::Message));
    EXPECT_FALSE(window.enabled(Command::Run));
    EXPECT_FALSE(core->commandEnabled(Command::Run));
    // Only the "width 0" row reaches run mode 1: its picture gets through the loader and fails
    // later, at the scaling. A cryptic file that fails in the loader leaves the mode at the 0 of
    // the clean carrier before it.
    EXPECT_EQ(core->runMode(), row.runMode);
    // No row gets as far as sizing the previews.
    for (const Preview preview : {Preview::Image1, Preview::Image2, Preview::Image3})
        EXPECT_EQ(window.preview(preview).size, (PreviewSize{257, 128, true}));

    // Run then refuses, as no carrier were there... or the window never
    // offers it: the command is disabled, and a drop of a message is refused.
    EXPECT_FALSE(core->dropCommand("message.bin"));
}

// Used to keep the headers and lose pixels: the rows of a 256 x 256 picture at 24 bits take 256 *
// 3 * 256 = 196,608 bytes, of which a cut at 1000 leaves hardly any. The bytes are taken by value,
// so the caller's own are not shortened.
Bytes cutShort(Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Failures, CarrierFailureTable,
    ::testing::Values(
        FailureRow{"cancelled", "", {}, "", "No Message", "Image1", false, 0},
        FailureRow{
            "missing", "missing.bmp", {}, "plain|Velmic|Can't open file missing.bmp", "No Message", "Image1", false, 0},
        FailureRow{"not a bitmap", "text.bmp", Bytes{'h', 'e', 'l', 'l', 'o'},
                   "plain|Velmic|File text.bmp is not a BITMAP file!", "No Message", "Image1", false, 0},
        FailureRow{"empty file",
                   "empty.bmp",
                   {},
                   "plain|Velmic|File empty.bmp is not a BITMAP file!",
                   "No Message",
                   "Image1",
                   false,
                   0},
        // The loader fails: the preview just shown is emptied rather than
        // left showing another file, and nothing works on the new one.
        FailureRow{"unknown extension", "cryptic.dat", makeBmp({20, 10, 24, false, 77}),
                   "error|Velmic|Unknown picture file extension (.dat)", "Message Size: 77", "Image3", true, 0},
        FailureRow{"bitmap the reader refuses", "broken.bmp", cutShort(makeBmp({256, 256, 24, false, 77}), 1000),
                   "error|Velmic|Bitmap image is not valid.", "Message Size: 77", "Image3", true, 0},
        FailureRow{"clean, unknown extension", "clean.dat", makeBmp({20, 10}),
                   "error|Velmic|Unknown picture file extension (.dat)", "No Message", "Image1", true, 0}),
    rowName<FailureRow>);

// A bitmap 0 pixels wide or high loads but cannot be scaled: the division
// by zero's error box, after the carrier has been taken (its previews shown
// and loaded, the commands and RunMode it calls for); the previews keep
// their size and panel 0 its text, without the hints of the carrier before.
struct ZeroSizeRow {
    const char* name;
    bool crypticBefore;
    Bytes content;
    const char* panel2;
    const char* shown;
    bool message;
    int runMode;
};

class ZeroSizeTable : public MainWindowCoreTest, public ::testing::WithParamInterface<ZeroSizeRow> {};

TEST_P(ZeroSizeTable, TakesTheCarrierButKeepsThePreviewSizeAndPanel0) {
    const ZeroSizeRow& row = GetParam();
    put("before.bmp", {512, 256, 24, false, row.crypticBefore ? 5u : 0u});
    chooseCarrier("before.bmp");
    const RecordingWindow::PanelState panel0 = window.panel(Panel::CarrierDetails);
    ASSERT_FALSE(panel0.text.empty());
    window.boxes.clear();

    memory.put("flat.bmp", row.content);
    chooseCarrier("flat.bmp");
    EXPECT_EQ(window.boxes, Strings{"error|Velmic|Floating point division by zero."});
    EXPECT_EQ(core->carrierFileName(), "flat.bmp");
    EXPECT_EQ(window.panel(Panel::CarrierDetails).text, panel0.text);
    EXPECT_EQ(window.panel(Panel::CarrierDetails).toolTip, "");
    EXPECT_EQ(window.panel(Panel::CarrierDetails).mark, PanelMark::None);
    EXPECT_EQ(window.panel(Panel::MessageDetails).text, row.panel2);
    EXPECT_EQ(window.shownPreviews(), Strings{row.shown});
    EXPECT_TRUE(window.preview(std::string(row.shown) == "Image1" ? Preview::Image1 : Preview::Image3).filled);
    EXPECT_EQ(window.enabled(Command::Message), row.message);
    EXPECT_TRUE(window.enabled(Command::Run));
    EXPECT_EQ(core->runMode(), row.runMode);
    for (const Preview preview : {Preview::Image1, Preview::Image2, Preview::Image3})
        EXPECT_EQ(window.preview(preview).size, (PreviewSize{257, 128, true}));
}

// 0 pixels wide, with room behind its header for a message of 3 bytes.
Bytes flatCarrier() {
    Bytes carrier = makeBmp({0, 10});
    carrier.resize(454 + 3 * 8, 0x80);
    return carrier;
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ZeroSizeTable,
    ::testing::Values(ZeroSizeRow{"width 0, cryptic", false, withHiddenMessage(flatCarrier(), {1, 2, 3}),
                                  "Message Size: 3", "Image3", false, 1},
                      ZeroSizeRow{"height 0, clean", true, makeBmp({10, 0}), "No Message", "Image1", true, 0}),
    rowName<ZeroSizeRow>);

TEST_F(MainWindowCoreTest, MessageCommandShowsTheSizeAndACancelKeepsThePanel) {
    put("c.bmp", {64, 64});
    memory.put("m.bin", patternBytes(100));
    chooseCarrier("c.bmp");
    chooseMessage("m.bin");
    EXPECT_EQ(core->messageFileName(), "m.bin");
    EXPECT_EQ(window.panel(Panel::MessageDetails).text, "Message Size: 100");
    EXPECT_EQ(window.dialogs.back().setup.title, "Please select a file which you want to encrypt");

    // The cancel empties messageFileName while the panel goes on telling 100 bytes, so after a
    // cancel the two no longer agree. The name offered in the next dialog is kept apart from
    // messageFileName, which is why m.bin can still come back.
    window.cancel();
    core->BitBtnMessageClick();
    settle();
    EXPECT_EQ(core->messageFileName(), "");
    EXPECT_EQ(window.panel(Panel::MessageDetails).text, "Message Size: 100");
    // The dialog opens with the name last chosen in it.
    EXPECT_EQ(window.dialogs.back().initialName, "m.bin");

    // A file that cannot be measured counts as -1 bytes.
    chooseMessage("gone.bin");
    EXPECT_EQ(window.panel(Panel::MessageDetails).text, "Message Size: -1");
    // Unlike a failed carrier, a message that cannot be measured leaves the command enabled, so
    // another file can be chosen.
    EXPECT_TRUE(window.enabled(Command::Message));
}

struct RunCheckRow {
    const char* name;
    // True chooses a carrier with a 3-byte hidden message, even when carrier is false. In that
    // case the cancelled dialog that follows empties the name but leaves the run mode, so Run
    // still asks for a decrypted file.
    bool cryptic;
    bool carrier;
    bool message;
    const char* save;  // empty: the save dialog is cancelled
    const char* dialogTitle;
    const char* box;
};

class RunCheckTable : public MainWindowCoreTest, public ::testing::WithParamInterface<RunCheckRow> {};

TEST_P(RunCheckTable, AsksForTheOutputFirstThenChecksInOrder) {
    const RunCheckRow& row = GetParam();
    put("c.bmp", {64, 64, 24, false, row.cryptic ? 3u : 0u});
    memory.put("m.bin", patternBytes(10));
    if (row.carrier || row.cryptic) chooseCarrier("c.bmp");
    if (row.message) chooseMessage("m.bin");
    if (!row.carrier) {
        // A carrier chosen and then the dialog cancelled: the name is empty.
        window.cancel();
        core->BitBtnCarrierClick();
        settle();
    }
    window.dialogs.clear();
    window.boxes.clear();

    if (*row.save == '\0') {
        window.cancel();
    } else {
        window.choose(row.save);
    }
    core->BitBtnRunClick();
    settle();
    ASSERT_EQ(window.dialogs.size(), 1u);
    EXPECT_EQ(window.dialogs.front().setup.title, row.dialogTitle);
    // Whichever name it opens with, an existing file is replaced only after a Yes.
    EXPECT_TRUE(window.dialogs.front().setup.askBeforeReplacing);
    EXPECT_EQ(core->saveFileName(), row.save);
    EXPECT_EQ(window.boxes, Strings{plain(row.box)});
    EXPECT_EQ(memory.find("out.bmp"), nullptr);
}

// The checks go carrier, message, output name, and the first that fails is the only one told. The
// last row has no message and still gets as far as the output name, since recovering needs none.
// The box for a missing output name differs by mode: CarrierSave when hiding, MessageSave when
// recovering.
INSTANTIATE_TEST_SUITE_P(
    Checks, RunCheckTable,
    ::testing::Values(RunCheckRow{"no carrier", false, false, true, "out.bmp", "Please save the encrypted BMP file",
                                  "Carrier file is NOT Ready"},
                      RunCheckRow{"no carrier, cryptic mode", true, false, false, "out.bmp",
                                  "Please save the decrypted file", "Carrier file is NOT Ready"},
                      RunCheckRow{"no message, output chosen", false, true, false, "out.bmp",
                                  "Please save the encrypted BMP file", "Message file is NOT Ready"},
                      // The missing message is told before the missing output name.
                      RunCheckRow{"no message, dialog cancelled", false, true, false, "",
                                  "Please save the encrypted BMP file", "Message file is NOT Ready"},
                      RunCheckRow{"encrypt, dialog cancelled", false, true, true, "",
                                  "Please save the encrypted BMP file", "CarrierSave file is NOT Ready"},
                      RunCheckRow{"decrypt, dialog cancelled", true, true, false, "", "Please save the decrypted file",
                                  "MessageSave file is NOT Ready"}),
    rowName<RunCheckRow>);

TEST_F(MainWindowCoreTest, HidesAndRecoversWithTheirReports) {
    put("c.bmp", {512, 256});
    const Bytes message = patternBytes(1000);
    memory.put("m %1.bin", message);
    chooseCarrier("c.bmp");
    chooseMessage("m %1.bin");
    run("out %2.bmp");
    // A name that holds a place marker is shown as it is.
    EXPECT_EQ(window.boxes, Strings{plain("加密完成\n\n-> out %2.bmp")});
    EXPECT_EQ(window.panel(Panel::ProcessStatus).text, "OK");
    EXPECT_EQ(window.panel(Panel::ProcessStatus).progress, std::nullopt);
    EXPECT_EQ(window.shownPreviews(), (Strings{"Image1", "Image2"}));
    // The result is read at the size its preview is drawn.
    EXPECT_EQ(window.preview(Preview::Image2).pixels.width, 257u);
    EXPECT_EQ(window.preview(Preview::Image2).pixels.height, 128u);
    ASSERT_NE(memory.find("out %2.bmp"), nullptr);
    // Hiding replaces data inside the picture and adds none, so the result is exactly as long as
    // the carrier.
    EXPECT_EQ(memory.find("out %2.bmp")->size(), memory.find("c.bmp")->size());
    // Nothing is reset: Run again writes another copy.
    run("again.bmp");
    EXPECT_EQ(*memory.find("again.bmp"), *memory.find("out %2.bmp"));

    window.boxes.clear();
    // Choosing the written file as carrier switches the core to run mode 1, so the same Run click
    // now recovers. The round trip holds only if all 1000 bytes come back equal.
    chooseCarrier("out %2.bmp");
    EXPECT_EQ(core->runMode(), 1);
    EXPECT_EQ(window.panel(Panel::MessageDetails).text, "Message Size: 1000");
    run("back.bin");
    EXPECT_EQ(window.dialogs.back().setup.title, "Please save the decrypted file");
    EXPECT_EQ(window.boxes, Strings{plain("解密完成\n\n-> back.bin")});
    ASSERT_NE(memory.find("back.bin"), nullptr);
    EXPECT_EQ(*memory.find("back.bin"), message);
}

TEST_F(MainWindowCoreTest, ATooLargeMessageIsRefusedWithoutAnOutput) {
    put("c.bmp", {16, 16});
    memory.put("m.bin", patternBytes(5000));
    chooseCarrier("c.bmp");
    chooseMessage("m.bin");
    // The fit is judged as soon as the message is chosen, but that only marks the panel. The
    // refusal itself comes at Run, before an output is created and with the process panel still at
    // its starting text.
    EXPECT_EQ(window.panel(Panel::MessageDetails).mark, PanelMark::Error);
    run("out.bmp");
    EXPECT_EQ(window.boxes, Strings{plain("m.bin too large\nor\nc.bmp too small")});
    EXPECT_EQ(window.panel(Panel::ProcessStatus).text, "Process status");
    EXPECT_EQ(memory.find("out.bmp"), nullptr);
}

TEST_F(MainWindowCoreTest, EscStopsTheRunAndLeavesNoOutput) {
    // With no work under way, Esc does nothing.
    core->escapePressed();
    EXPECT_EQ(window.boxes, Strings{});
    EXPECT_EQ(window.closed, 0);
    startHeldRun();
    EXPECT_TRUE(core->working());
    // Commands do nothing while the work is under way.
    core->BitBtnCarrierClick();
    core->BitBtnRunClick();
    EXPECT_EQ(window.unansweredDialogs, 0);
    EXPECT_FALSE(core->dropCommand("other.bmp"));
    core->escapePressed();
    files.release.set_value();
    settle();
    EXPECT_EQ(window.panel(Panel::ProcessStatus).text, "cancelled");
    EXPECT_EQ(window.panel(Panel::ProcessStatus).progress, std::nullopt);
    EXPECT_EQ(window.boxes, Strings{});
    EXPECT_EQ(memory.find("out.bmp"), nullptr);
}

TEST_F(MainWindowCoreTest, ClosingDuringARunCancelsItAndClosesOnceStopped) {
    EXPECT_TRUE(core->closeRequested());
    EXPECT_EQ(window.closed, 0);
    startHeldRun();
    EXPECT_FALSE(core->closeRequested());
    files.release.set_value();
    settle();
    EXPECT_EQ(window.closed, 1);
    // The steps that would have followed make way: no box, no result.
    EXPECT_EQ(window.boxes, Strings{});
    EXPECT_EQ(memory.find("out.bmp"), nullptr);
}

TEST_F(MainWindowCoreTest, EveryRequestMadeWhileTheWorkStopsRunsOnceItHas) {
    startHeldRun();
    EXPECT_FALSE(core->closeRequested());
    std::vector<std::string> steps;
    core->stopWorkThen([&] { steps.push_back("session ends, closed " + std::to_string(window.closed)); });
    core->stopWorkThen([&] { steps.push_back("stop request"); });
    EXPECT_TRUE(steps.empty());
    files.release.set_value();
    settle();
    EXPECT_EQ(window.closed, 1);
    EXPECT_EQ(steps, (std::vector<std::string>{"session ends, closed 1", "stop request"}));
    EXPECT_EQ(memory.find("out.bmp"), nullptr);
}

TEST_F(MainWindowCoreTest, AStopRequestWithoutWorkActsAtOnce) {
    int stopped = 0;
    core->stopWorkThen([&] { ++stopped; });
    EXPECT_EQ(stopped, 1);
    core->stopRequested();
    EXPECT_EQ(window.ended, 1);
    EXPECT_EQ(window.closed, 0);
}

// A stop request cancels the run, lets the work stop, then ends the
// program; whatever the commands do after, nothing more is shown or started.
TEST_F(MainWindowCoreTest, AStopRequestEndsTheProgramOnceTheRunHasStopped) {
    startHeldRun();
    core->stopRequested();
    EXPECT_EQ(window.ended, 0);
    files.release.set_value();
    settle();
    EXPECT_EQ(window.ended, 1);
    EXPECT_EQ(window.boxes, Strings{});
    EXPECT_EQ(memory.find("out.bmp"), nullptr);

    // A dialog that was open as the program ended returns as cancelled.
    window.cancel();
    core->BitBtnRunClick();
    window.choose("c.bmp");
    core->BitBtnCarrierClick();
    EXPECT_FALSE(core->working());
    EXPECT_EQ(window.boxes, Strings{});
}

// The loader tells an icon by its directory's header before a toolkit's
// reader sees it: reserved 0, then type 1; a cursor's type 2 is no icon.
TEST(PictureLoader, TellsAnIconByItsHeader) {
    fakes::MemoryFileSystem memory;
    RecordingWindow decoder;
    const struct {
        const char* name;
        Bytes file;
        const char* failure;  // empty: the toolkit's reader is asked
    } rows[] = {
        {"icon", {0, 0, 1, 0, 1, 0}, ""},
        {"cursor", {0, 0, 2, 0, 1, 0}, "Icon image is not valid"},
        {"bitmap", makeBmp({4, 4}), "Icon image is not valid"},
        {"cut short", {0, 0, 1}, "Icon image is not valid"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        memory.put("picture.ico", row.file);
        if (*row.failure == '\0') {
            EXPECT_EQ(loadPicture("picture.ico", memory, decoder, 10, 10).width, 3u);
            continue;
        }
        try {
            loadPicture("picture.ico", memory, decoder, 10, 10);
            ADD_FAILURE() << "loaded";
        } catch (const CommandFailure& failure) {
            EXPECT_EQ(failure.message(), row.failure);
        }
    }
    EXPECT_THROW(loadPicture("missing.ico", memory, decoder, 10, 10), CommandFailure);
}

TEST(WorkThread, OnePieceOfWorkAtATime) {
    std::vector<std::function<void()>> posted;
    WorkThread worker([&](std::function<void()> job) { posted.push_back(std::move(job)); });
    worker.start<int>([] { return 1; }, [](const Settled<int>&) {});
    EXPECT_THROW(worker.start<int>([] { return 2; }, [](const Settled<int>&) {}), std::logic_error);
}

struct DropRow {
    const char* name;
    const char* loaded;  // the carrier loaded before: "", "clean" or "cryptic"
    const char* file;
    // Empty when the drop is to be refused.
    std::optional<MainWindowCore::DropCommand> command;
};

class DropTable : public MainWindowCoreTest, public ::testing::WithParamInterface<DropRow> {};

TEST_P(DropTable, TakesABitmapAsCarrierAndAFileAsMessageOnlyForACleanOne) {
    const DropRow& row = GetParam();
    put("clean.bmp", {64, 64});
    put("cryptic.bmp", {64, 64, 24, false, 5});
    memory.put("m.bin", patternBytes(10));
    if (*row.loaded != '\0') chooseCarrier(std::string(row.loaded) + ".bmp");
    // Asked before the drop itself, because a dropped bitmap replaces the carrier that this answer
    // depends on.
    EXPECT_EQ(core->dropCommand(row.file), row.command);

    window.dialogs.clear();
    core->drop(row.file);
    settle();
    EXPECT_TRUE(window.dialogs.empty());
    using Drop = MainWindowCore::DropCommand;
    // An empty optional equals neither command, so refused drops reach the last branch. The file
    // x.BMP is not in memory, yet its name is expected as the carrier's: a drop is accepted by
    // name, before the file is opened.
    if (row.command == Drop::Carrier) {
        EXPECT_EQ(core->carrierFileName(), row.file);
    } else if (row.command == Drop::Message) {
        EXPECT_EQ(core->messageFileName(), row.file);
    } else {
        EXPECT_EQ(core->messageFileName(), "");
    }
    // The dialog then opens with the dropped name.
    if (row.command) {
        // The dialog is cancelled, since only the name it opens with matters here.
        window.cancel();
        if (row.command == Drop::Carrier) core->BitBtnCarrierClick();
        if (row.command == Drop::Message) core->BitBtnMessageClick();
        settle();
        EXPECT_EQ(window.dialogs.back().initialName, row.file);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Drops, DropTable,
    ::testing::Values(DropRow{"bitmap_first", "", "clean.bmp", MainWindowCore::DropCommand::Carrier},
                      DropRow{"bitmap_in_capitals", "clean", "x.BMP", MainWindowCore::DropCommand::Carrier},
                      DropRow{"message_without_carrier", "", "m.bin", std::nullopt},
                      DropRow{"message_for_clean", "clean", "m.bin", MainWindowCore::DropCommand::Message},
                      DropRow{"message_for_cryptic", "cryptic", "m.bin", std::nullopt},
                      DropRow{"bitmap_over_cryptic", "cryptic", "clean.bmp", MainWindowCore::DropCommand::Carrier}),
    rowName<DropRow>);

// Items of a drop, each a file or not: one file alone is taken.
TEST(Drops, TakeOneFileAlone) {
    const struct {
        std::vector<bool> files;
        std::optional<std::size_t> taken;
    } rows[] = {{{}, std::nullopt},
                {{true}, 0},
                {{false}, std::nullopt},
                {{true, true}, std::nullopt},
                {{true, false}, std::nullopt}};
    for (const auto& row : rows) {
        const auto taken =
            MainWindowCore::droppedItem(row.files.size(), [&row](std::size_t i) { return row.files.at(i); });
        EXPECT_EQ(taken, row.taken) << row.files.size() << " items";
    }
}

TEST_F(MainWindowCoreTest, HintsTellCapacityFitAndHiddenType) {
    put("c.bmp", {64, 64});
    chooseCarrier("c.bmp");
    // The hints can be worked out from the capacities: with m.bin at 2000 bytes, 2000 - 1486 = 514
    // for this carrier and 2000 - 590 = 1410 for the palette picture. The message is not chosen
    // again for the second one; choosing the carrier renews the hint, now worded for a message
    // "chosen before".
    EXPECT_EQ(window.panel(Panel::CarrierDetails).toolTip, "Can hold 1,486 bytes (1.45 KiB).");
    memory.put("m.bin", patternBytes(2000));
    chooseMessage("m.bin");
    EXPECT_EQ(window.panel(Panel::MessageDetails).toolTip,
              "The message is 514 bytes too large: this carrier can hold 1,486 bytes.");
    EXPECT_EQ(window.panel(Panel::MessageDetails).mark, PanelMark::Error);
    // A palette picture is marked with the warning.
    put("p.bmp", {64, 64, 8});
    chooseCarrier("p.bmp");
    EXPECT_EQ(window.panel(Panel::CarrierDetails).mark, PanelMark::Warning);
    EXPECT_NE(window.panel(Panel::CarrierDetails).toolTip.find("Hiding will visibly change this picture."),
              std::string::npos);
    EXPECT_EQ(window.panel(Panel::MessageDetails).toolTip,
              "The message chosen before is 1,410 bytes too large: this carrier can hold 590 bytes.");
}

TEST_F(MainWindowCoreTest, ACrypticCarrierTellsItsHiddenTypeAndProposesItsName) {
    Bytes container = patternBytes(200, 4);
    std::copy_n("VLMCENC2", 8, container.begin());
    memory.put("holiday.bmp", withHiddenMessage(makeBmp({64, 64}), container));
    chooseCarrier("holiday.bmp");
    EXPECT_EQ(window.panel(Panel::MessageDetails).toolTip, "Hidden file: Velmic encrypted message (.vlmc)");
    window.cancel();
    core->BitBtnRunClick();
    settle();
    EXPECT_EQ(window.dialogs.back().initialName, "holiday.vlmc");
    // A name that something has gives way to the next free one.
    memory.put("holiday.vlmc", {1});
    window.cancel();
    core->BitBtnRunClick();
    settle();
    EXPECT_EQ(window.dialogs.back().initialName, "holiday-2.vlmc");
}

TEST_F(MainWindowCoreTest, PreviewsAreReadAtTheDevicePixels) {
    // At scale 2 the logical 257 x 128 becomes 514 x 256 device pixels, half of the 1028-pixel
    // width, so the picture is still made smaller when read.
    window.scale = 2;
    put("wide.bmp", {1028, 514});
    chooseCarrier("wide.bmp");
    // The size stays logical; the pixels are the device's.
    EXPECT_EQ(window.preview(Preview::Image1).size, (PreviewSize{257, 128, true}));
    EXPECT_EQ(window.preview(Preview::Image1).pixels.width, 514u);
    EXPECT_EQ(window.preview(Preview::Image1).pixels.height, 256u);
    // A picture that fits is shown at its own size, which nothing enlarges.
    put("small.bmp", {100, 80});
    chooseCarrier("small.bmp");
    // Scale 2 is still set, yet the picture is not read at 200 x 160.
    EXPECT_EQ(window.preview(Preview::Image1).pixels.width, 100u);
    EXPECT_EQ(window.preview(Preview::Image1).pixels.height, 80u);
    // At most the box at the device's pixels, whatever the picture's size.
    window.scale = 1.5;
    put("big.bmp", {2000, 2000});
    chooseCarrier("big.bmp");
    // The box is 257 * 1.5 = 385.5 device pixels wide, which is taken up to 386.
    EXPECT_EQ(window.preview(Preview::Image1).pixels.width, 386u);
    EXPECT_EQ(window.preview(Preview::Image1).pixels.height, 386u);
}

TEST_F(MainWindowCoreTest, IconsAndMetafilesGoThroughTheLoader) {
    // A carrier is a bitmap, so one named .ico is no icon.
    memory.put("c.ico", makeBmp({16, 16}));
    chooseCarrier("c.ico");
    EXPECT_EQ(window.boxes, Strings{error("Icon image is not valid.")});
    window.boxes.clear();
    memory.put("c.emf", makeBmp({16, 16}));
    chooseCarrier("c.emf");
    EXPECT_EQ(window.boxes, Strings{error("Metafile is not valid.")});
}

TEST_F(MainWindowCoreTest, HelpMenuOpensTheWindowsAndTheHomePage) {
    core->About1Click();
    core->VelmicHelp1Click();
    core->HomePage1Click();
    EXPECT_EQ(window.aboutShown, 1);
    EXPECT_EQ(window.helpShown, 1);
    EXPECT_EQ(window.opened, Strings{homePageAddress()});
}

}  // namespace
}  // namespace velmic::test
