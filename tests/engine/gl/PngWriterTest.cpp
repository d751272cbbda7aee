#include "engine/gl/PngWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <string>

namespace {

// Caps the size of the files this process writes while it lives; a write past it fails with EFBIG.
class FileSizeCap {
public:
    explicit FileSizeCap(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &_previous);
        _handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit capped = _previous;
        capped.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &capped);
    }
    FileSizeCap(const FileSizeCap&) = delete;
    FileSizeCap& operator=(const FileSizeCap&) = delete;
    ~FileSizeCap() {
        ::setrlimit(RLIMIT_FSIZE, &_previous);
        std::signal(SIGXFSZ, _handler);
    }

private:
    rlimit _previous{};
    void (*_handler)(int) = nullptr;
};

// A write that cannot finish (cut short, a missing folder) is reported and leaves no partial file; a path
// that is not a regular file is never written.
TEST(PngWriterTest, WritesTheImageOrReportsAFailure) {
    const std::vector<std::uint8_t> pixels(4 * 4 * 4, 200);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("png-writer-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path good = dir / "shot.png";
    ASSERT_TRUE(Engine::PngWriter::Write(good, pixels, 4, 4));
    EXPECT_GT(std::filesystem::file_size(good), 8u);

    for (const char* device : {"/dev/full", "/dev/null"}) {
        EXPECT_FALSE(Engine::PngWriter::Write(device, pixels, 4, 4)) << device;
        EXPECT_TRUE(std::filesystem::is_character_file(device)) << device;
    }
    EXPECT_FALSE(Engine::PngWriter::Write(dir, pixels, 4, 4)) << "a folder";
    {
        const std::vector<std::uint8_t> noise = [] {
            std::vector<std::uint8_t> bytes(64 * 64 * 4);
            std::mt19937 random(7);
            for (std::uint8_t& byte : bytes) {
                byte = static_cast<std::uint8_t>(random());
            }
            return bytes;  // incompressible: some 16 KB of PNG
        }();
        const FileSizeCap cap(1000);
        EXPECT_FALSE(Engine::PngWriter::Write(dir / "cut.png", noise, 64, 64));
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "cut.png"));
    EXPECT_FALSE(Engine::PngWriter::Write(dir / "absent" / "shot.png", pixels, 4, 4));
    EXPECT_FALSE(Engine::PngWriter::Write(dir / "small.png", pixels, 8, 8)) << "too few pixels";
    EXPECT_FALSE(std::filesystem::exists(dir / "small.png"));
    std::filesystem::remove_all(dir);
}

}  // namespace
