/*
 * Checks the command line against real files in a temporary folder. Most tests call Run in this
 * process and compare the exit code and the exact message, then look at what is or is not at the
 * output path. The last test starts the built program as a child process instead, with its
 * standard output sent to a file, so that the real entry point and its exit status are covered
 * too.
 */
#include "vantrel/cli.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "vantrel/testing/testing.h"

// POSIX leaves this declaration to the program. RunBinary passes it on so that the child gets this
// process's environment.
extern char** environ;

namespace vantrel {
namespace {

// A fresh folder for one test, removed afterwards.
class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so the pattern has to be a writable array and
    // not a string literal.
    char pattern[] = "/tmp/vantrel_cli_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  void Write(const std::string& path, const std::string& bytes) const {
    // The unnamed stream dies at the end of the statement, which flushes and closes the file
    // before a conversion reads it.
    std::ofstream(path, std::ios::binary) << bytes;
  }

  struct Outcome {
    int code;
    std::string out;
  };
  static Outcome RunWith(std::vector<std::string> args) {
    std::ostringstream out;
    int code = vantrel::Run(args, out);
    return {code, out.str()};
  }

  std::string dir_;
};

std::string Sticker() { return testing::Gzip(testing::SquareJson()); }

// The file missing.tgs is never created. With "jpeg" it still gives code 2 and not 3, which shows
// that the format is checked before the input is opened. The folder as input shows the other read
// failure: a folder can be opened for reading, so the error text names "read" and not "open".
TEST_F(CliTest, ChecksItsArgumentsBeforeAnyInput) {
  const std::string usage = "Usage: vantrel path/to/tgs format (apng, gif, png, webp)\n";
  const std::string missing = Path("missing.tgs");
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string out;
  } cases[] = {
      {{}, 1, usage},
      {{"x.tgs"}, 1, usage},
      {{"x.tgs", "png", "extra"}, 1, usage},
      {{"x.tgs", "PNG"}, 2, "Unsupported extension: PNG\n"},
      {{missing, "jpeg"}, 2, "Unsupported extension: jpeg\n"},
      {{missing, "png"}, 3,
       "Error in vantrel.ImportFromFile:Error when opening file:open " + missing + ": no such file or directory\n"},
      {{dir_, "png"}, 3, "Error in vantrel.ImportFromFile:Error when opening file:read " + dir_ + ": is a directory\n"},
  };
  for (const Case& c : cases) {
    Outcome outcome = RunWith(c.args);
    EXPECT_EQ(outcome.code, c.code) << c.out;
    EXPECT_EQ(outcome.out, c.out);
  }
}

// In "sticker." the dot is the last character, so the stem is "sticker" and the result has one
// dot. In "dir/.tgs" the dot follows the slash directly, so the stem is "dir/" and the name
// becomes ".gif".
TEST(OutputPathTest, ReplacesTheExtensionOfTheLastElement) {
  struct Case {
    std::string input, output;
  } cases[] = {
      {"dir/sticker.tgs", "dir/sticker.gif"}, {"sticker", "sticker.gif"},   {"a.b/sticker", "a.b/sticker.gif"},
      {"sticker.", "sticker.gif"},            {"s.gif", "s.gif"},           {"a.b.c", "a.b.gif"},
      {"dir/.tgs", "dir/.gif"},
  };
  for (const Case& c : cases) EXPECT_EQ(OutputPath(c.input, "gif"), c.output) << c.input;
}

TEST_F(CliTest, WritesEveryFormatNextToTheInput) {
  const std::string input = Path("sticker.tgs");
  Write(input, Sticker());
  // The mask can be read only by setting a new one, so it is changed and put back at once. With a
  // mask of 022 the expected mode below is 0666 & ~022 = 0644.
  const mode_t mask = umask(022);
  umask(mask);
  for (std::string format : {"apng", "gif", "png", "webp"}) {
    Outcome outcome = RunWith({input, format});
    EXPECT_EQ(outcome.code, 0) << outcome.out;
    EXPECT_EQ(outcome.out, "");
    const std::string output = Path("sticker." + format);
    const std::string bytes = testing::ReadFileForTest(output);
    if (format == "gif") {
      EXPECT_TRUE(testing::DecodeGif(bytes).ok);
    } else if (format == "webp") {
      EXPECT_TRUE(testing::DecodeWebp(bytes).ok);
    } else {
      // An APNG is a PNG with extra chunks, so one decoder serves both formats.
      EXPECT_TRUE(testing::DecodePng(bytes).ok);
    }
    struct stat info;
    ASSERT_EQ(stat(output.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask) << format;
  }
}

// Input and output are the same path here. That works because the input has been read completely
// before the output is truncated.
TEST_F(CliTest, AnInputWithTheFormatsExtensionIsReplaced) {
  const std::string input = Path("s.png");
  Write(input, Sticker());
  EXPECT_EQ(RunWith({input, "png"}).code, 0);
  EXPECT_TRUE(testing::DecodePng(testing::ReadFileForTest(input)).ok);
}

TEST_F(CliTest, AFailedWriteIsReported) {
  const std::string input = Path("sticker.tgs");
  Write(input, Sticker());
  // A folder at the output path fails to open, also for root.
  std::filesystem::create_directory(Path("sticker.gif"));
  Outcome outcome = RunWith({input, "gif"});
  EXPECT_EQ(outcome.code, 4);
  EXPECT_EQ(outcome.out, "Error when writing file:open " + Path("sticker.gif") + ": is a directory\n");

  // A full disk: every write to /dev/full fails.
  if (access("/dev/full", W_OK) == 0) {
    // Opening follows the link and succeeds, so this failure comes from the write loop, while the
    // folder above fails in open.
    std::filesystem::create_symlink("/dev/full", Path("sticker.png"));
    outcome = RunWith({input, "png"});
    EXPECT_EQ(outcome.code, 4);
    EXPECT_EQ(outcome.out, "Error when writing file:write " + Path("sticker.png") + ": no space left on device\n");
  }
}

TEST_F(CliTest, AStickerWithoutFramesLeavesTheOutputAlone) {
  // The input itself is the output path: it must survive.
  const std::string input = Path("s.gif");
  const std::string sticker = testing::Gzip(testing::EmptyJson(R"("fr":60,"ip":0,"op":0,"w":8,"h":8)"));
  Write(input, sticker);
  // The conversion has to fail before the output is opened, since opening truncates and would
  // empty the sticker.
  Outcome outcome = RunWith({input, "gif"});
  EXPECT_EQ(outcome.code, 3);
  EXPECT_EQ(outcome.out, "Error in vantrel.ImportFromFile:Animation has no frames\n");
  EXPECT_EQ(testing::ReadFileForTest(input), sticker);
}

TEST_F(CliTest, ParallelConversionWithAFailedFrameWritesNoFile) {
  // 30 frames; one of them fails to render or to encode.
  const std::string input = Path("square.tgs");
  Write(input, Sticker());
  struct Case {
    std::string format;
    libvantrel::FailurePoint point;
    // The two encode failures have different texts: APNG shows one only as an empty result at the
    // end, while WebP reports it as a failed frame.
    std::string text;
  } cases[] = {
      {"apng", libvantrel::FailurePoint::kRender, "Failed to add frame:render buffer refused"},
      {"apng", libvantrel::FailurePoint::kEncode, "Failed to encode image"},
      {"gif", libvantrel::FailurePoint::kRender, "Failed to add frame:render buffer refused"},
      {"webp", libvantrel::FailurePoint::kEncode, "Failed to add frame:Failed to add frame in animation ecoder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format + ": " + c.text);
    libvantrel::ConversionSettings settings;
    // Frame 13 lies in the middle of the 30, so with eight workers other frames may still be in
    // progress when it fails.
    settings.workers = 8;
    settings.inject_failure = [&](libvantrel::FailurePoint point, size_t frame) {
      return point == c.point && frame == 13;
    };
    std::ostringstream out;
    EXPECT_EQ(vantrel::Run(std::vector<std::string>{input, c.format}, out, settings), 3);
    EXPECT_EQ(out.str(), "Error in vantrel.ImportFromFile:" + c.text + "\n");
    // Frames before the failed one were already accepted, yet no partial file may appear.
    EXPECT_FALSE(std::filesystem::exists(Path("square." + c.format)));
  }
}

// Runs the built program by argument vector with its standard output in a file.
int RunBinary(const std::vector<std::string>& args, const std::string& out_path) {
  std::vector<char*> argv;
  std::string program = VANTREL_BINARY;
  argv.push_back(program.data());
  // The argument vector takes writable pointers, so the strings are copied. The copies must not be
  // resized once their pointers are taken, and must live until the spawn returns.
  std::vector<std::string> copies = args;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptor 1 is opened on the file in the child alone. Truncation lets a test reuse one output
  // path and still see just the latest run.
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid;
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error number directly. The -1 cannot be mistaken for an exit status,
  // which lies in 0 to 255.
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal has no exit status and also gives -1, so a crash does not pass for
  // an exit code.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(CliTest, TheBuiltProgramRunsEndToEnd) {
  // The spaces test that the name stays one argument. No shell is involved that could split it.
  const std::string input = Path("copy of sticker.tgs");
  Write(input, testing::ReadFileForTest(testing::ProjectRoot() + "/vantrel/examples/example.tgs"));
  const std::string out = Path("stdout.txt");
  EXPECT_EQ(RunBinary({input, "png"}, out), 0);
  EXPECT_EQ(testing::ReadFileForTest(out), "");
  testing::DecodedPng png = testing::DecodePng(testing::ReadFileForTest(Path("copy of sticker.png")));
  ASSERT_TRUE(png.ok) << png.error;
  EXPECT_EQ(png.width, 512u);

  EXPECT_EQ(RunBinary({input}, out), 1);
  EXPECT_EQ(testing::ReadFileForTest(out), "Usage: vantrel path/to/tgs format (apng, gif, png, webp)\n");

  std::filesystem::create_directory(Path("copy of sticker.gif"));
  EXPECT_EQ(RunBinary({input, "gif"}, out), 4);
  EXPECT_EQ(testing::ReadFileForTest(out),
            "Error when writing file:open " + Path("copy of sticker.gif") + ": is a directory\n");
}

}  // namespace
}  // namespace vantrel
