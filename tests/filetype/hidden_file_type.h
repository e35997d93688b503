// The type of a file as the window learns it: hidden in a fresh carrier, then
// recognised from the first bytes a probe of that carrier recovers.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "bmp_fixture.h"
#include "codec/carrier_probe.h"
#include "codec/engine.h"
#include "files/system_file_system.h"
#include "filetype/file_type.h"

namespace velmic::test {

// Fails the running test when hiding or probing fails or the platform has no
// recogniser; call it under ASSERT_NO_FATAL_FAILURE.
inline void recogniseHiddenFile(const Bytes& file, FileType& type) {
    ScratchDir dir;
    const std::string carrier = dir.file("carrier.bmp");
    const std::string message = dir.file("message");
    const std::string hidden = dir.file("hidden.bmp");
    writeFileBytes(carrier, makeBmp({128, 128, 24}));
    writeFileBytes(message, file);
    SystemFileSystem files;
    ASSERT_EQ(hideFile(files, {carrier, message, hidden}).kind, OutcomeKind::Done);

    const CarrierFileProbe probed = probeCarrierFile(files, hidden, kTypeSampleSize);
    ASSERT_EQ(probed.outcome.kind, OutcomeKind::Done);
    FileTypeRecognizer recognizer;
    ASSERT_TRUE(recognizer.canRecognise());
    type = recognizer.recognise(probed.report.messageStart.data(), probed.report.messageStart.size());
}

}  // namespace velmic::test
