// A recording that cannot be written: said once, and the game goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/script.h"
#include "shell/recorder.h"
#include "world/services.h"

namespace sk {
namespace {

struct NoticeCounter final : Services {
    int32_t random() override { return 0; }
    uint32_t tickCount() override { return 0; }
    void playSound(const char*) override {}
    MessageAnswer messageBox(const char* text, const char*, MessageButtons, MessageIcon) override {
        notices.emplace_back(text);
        return MessageAnswer::Ok;
    }
    std::vector<std::string> notices;
};

TEST(FileRecorder, AFileThatCannotBeWrittenIsReportedOnceAndTheRecordingGoesOnWithoutIt) {
    // One that cannot be made, and one whose every write fails.
    for (const char* path : {"/nonexistent-folder/game.replay", "/dev/full"}) {
        NoticeCounter services;
        FileRecorder recorder(path, services);
        recorder.begin(ReplayHeader{});
        for (int32_t i = 0; i < 3; ++i) {
            recorder.inputApplied(GameInput{InputKind::Tap, 10, 20}, true);
        }
        recorder.finish();
        EXPECT_TRUE(recorder.failed()) << path;
        ASSERT_EQ(services.notices.size(), 1u) << path;
        EXPECT_NE(services.notices[0].find(path), std::string::npos) << services.notices[0];
    }
}

TEST(FileRecorder, EachLineIsOnDiskAsSoonAsItIsMade) {
    NoticeCounter services;
    const std::string path = testing::TempDir() + "recorder_test.replay";
    FileRecorder recorder(path, services);
    ReplayHeader header;
    header.seed = 9;
    recorder.begin(header);
    recorder.inputApplied(GameInput{InputKind::StartSet, 1}, true);
    // Read back before the recorder is done: a run that dies now keeps this.
    std::FILE* file = std::fopen(path.c_str(), "r");
    ASSERT_NE(file, nullptr);
    char text[512] = {};
    const size_t length = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    const std::string written(text, length);
    EXPECT_NE(written.find("# seed 9\n"), std::string::npos) << written;
    EXPECT_NE(written.find("1 start desert\n"), std::string::npos) << written;
    EXPECT_FALSE(recorder.failed());
    EXPECT_TRUE(services.notices.empty());
}

}  // namespace
}  // namespace sk
