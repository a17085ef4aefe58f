// zantrel with one of its four pictures broken: whatever is wrong with the file, the program
// ends at once with status 1, and (in the sanitizer build) without a sanitizer report. Each
// case runs in a folder of its own holding good copies of the other three pictures.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "xapp.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Bytes = std::vector<char>;

const char *const kPictures[] = {"glass.bmp", "wood.bmp", "timao.bmp", "Target.tga"};

enum class Breakage { Missing, Empty, Directory, RandomBytes, Truncated, HugeHeader };

struct Case {
    const char *picture;
    Breakage breakage;
};

bool isTga(const std::string &picture)
{
    return picture.size() > 4 && picture.substr(picture.size() - 4) == ".tga";
}

Bytes readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path &path, const Bytes &bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

void put(Bytes &bytes, std::size_t offset, unsigned value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[offset + i] = char(value >> (8 * i) & 0xff);
}

// The good picture with a header promising an enormous picture and only its first few
// hundred bytes of pixels behind it: the reader must refuse it without trusting the header.
Bytes hugeHeader(const std::string &picture, Bytes good)
{
    good.resize(600);
    if (isTga(picture)) {
        put(good, 12, 65535, 2); // width
        put(good, 14, 65535, 2); // height
        good[16] = 32;           // 4 bytes a pixel: 16 GiB promised
    } else {
        put(good, 18, 60000, 4); // width
        put(good, 22, 60000, 4); // height
    }
    return good;
}

Bytes randomBytes(unsigned seed)
{
    std::mt19937 random(seed);
    Bytes bytes(4096);
    for (char &byte : bytes)
        byte = char(random() & 0xff);
    bytes[0] = 'X'; // so that it never passes for a BMP by chance
    return bytes;
}

void breakPicture(const fs::path &folder, const Case &c, const Bytes &good)
{
    const fs::path path = folder / c.picture;
    fs::remove(path);
    switch (c.breakage) {
    case Breakage::Missing: break;
    case Breakage::Empty: writeFile(path, {}); break;
    case Breakage::Directory: fs::create_directory(path); break;
    case Breakage::RandomBytes: writeFile(path, randomBytes(unsigned(good.size()))); break;
    case Breakage::Truncated:
        writeFile(path, Bytes(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2)));
        break;
    case Breakage::HugeHeader: writeFile(path, hugeHeader(c.picture, good)); break;
    }
}

const char *name(Breakage breakage)
{
    switch (breakage) {
    case Breakage::Missing: return "Missing";
    case Breakage::Empty: return "Empty";
    case Breakage::Directory: return "Directory";
    case Breakage::RandomBytes: return "RandomBytes";
    case Breakage::Truncated: return "Truncated";
    case Breakage::HugeHeader: return "HugeHeader";
    }
    return "?";
}

// How a case reads in test listings, in place of its raw bytes.
void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.picture << ' ' << name(c.breakage);
}

class BrokenPicture : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override
    {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string test = info->name(); // "EndsThe.../glass_bmp_Missing"
        test = test.substr(test.find('/') + 1);
        folder_ =
            fs::temp_directory_path() / ("zantrel-broken-" + std::to_string(getpid()) + "-" + test);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        for (const char *picture : kPictures)
            fs::copy_file(fs::path(xt::runDir()) / picture, folder_ / picture);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
};

TEST_P(BrokenPicture, EndsTheProgramWithStatusOne)
{
    const Case c = GetParam();
    breakPicture(folder_, c, readFile(fs::path(xt::runDir()) / c.picture));

    xt::XApp app(xt::runDir() + "/zantrel", {}, folder_.string());
    const std::optional<int> status = app.waitExit(5s);
    ASSERT_TRUE(status.has_value()) << "still running 5 s after start with a broken " << c.picture;
    const std::string output = app.output();
    EXPECT_EQ(*status, 1) << output;
    EXPECT_FALSE(xt::sanitizerReport(output)) << output;
}

std::vector<Case> allCases()
{
    std::vector<Case> cases;
    for (const char *picture : kPictures)
        for (Breakage breakage : {Breakage::Missing, Breakage::Empty, Breakage::Directory,
                                  Breakage::RandomBytes, Breakage::Truncated, Breakage::HugeHeader})
            cases.push_back({picture, breakage});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Pictures, BrokenPicture, ::testing::ValuesIn(allCases()),
                         [](const auto &test) {
                             std::string picture = test.param.picture;
                             picture[picture.find('.')] = '_';
                             return picture + "_" + name(test.param.breakage);
                         });

} // namespace
