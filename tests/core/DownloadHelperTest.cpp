#include "core/DownloadHelper.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/MD5Utils.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/Idle.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LocalHttpServer.h"

using DownloadType = DownloadHelper::DownloadType;
using foundation::FileManager;
using foundation::RunLoop;
using testsupport::LocalHttpServer;
using testsupport::RecordedRequest;

namespace {

// What one caller of download() heard.
struct Heard {
    std::vector<double> fractions;
    std::vector<DownloadHelper::DownloadResult> results;
    bool onMainThread = true;

    DownloadHelper::ProgressBlock progress() {
        return [this](double fraction) {
            onMainThread = onMainThread && RunLoop::isMainThread();
            fractions.push_back(fraction);
        };
    }
    DownloadHelper::ComplateBlock completion() {
        return [this](const DownloadHelper::DownloadResult& result) {
            onMainThread = onMainThread && RunLoop::isMainThread();
            results.push_back(result);
        };
    }
};

std::string bodyOf(size_t size) {
    std::string body(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        body[i] = static_cast<char>((i * 7 + 3) % 251);
    }
    return body;
}

std::string expectedPath(const std::string& folder, const std::string& url, const std::string& last) {
    return (FileManager::documentsDirectory() / folder / (*MD5Utils::md5(url) + "-" + last)).string();
}

class DownloadHelperTest : public testsupport::AppTest {
protected:
    // Runs the main loop until the download list is empty and every callback has been delivered.
    void waitUntilIdle() {
        ASSERT_TRUE(
            RunLoop::main().runUntil([] { return DownloadHelper::shared().downloadList().empty(); }, 15.0))
            << "the download never ended";
        testsupport::runUntilIdle();
    }

    LocalHttpServer server;
};

}  // namespace

TEST(ResourceDownload, LocalPathIsTheDigestAndLastComponentInTheTypesFolder) {
    testsupport::TempHome home;
    const std::string url = "https://cdn.example.com/a/b/c.png";
    struct Case {
        DownloadType type;
        std::string folder;
        std::string last;
    };
    const Case cases[] = {
        {DownloadType::filter(url), "filter", "c.png"},
        {DownloadType::custom(url, "filter"), "filter", "c.png"},
        {DownloadType::custom(url, "babySimilar"), "babySimilar", "c.png"},
        {DownloadType::unknow(url), "unknow", "c.png"},
        {DownloadType::sticker(url), "sticker", "c.png"},
        {DownloadType::photoFrame(url), "photoFrame", "c.png"},
        {DownloadType::puzzle(url), "puzzle", "c.png"},
        {DownloadType::template_(url), "template", "c.png"},
        // A URL that ends in "/" leaves the name ending in "-".
        {DownloadType::filter("https://cdn.example.com/dir/"), "filter", ""},
        // Without a "/" the whole text is the last component.
        {DownloadType::sticker("plain"), "sticker", "plain"},
    };
    for (const auto& c : cases) {
        const auto path = ResourceDownload::localPath(c.type);
        ASSERT_TRUE(path) << c.folder;
        EXPECT_EQ(*path, expectedPath(c.folder, c.type.url, c.last));
        EXPECT_TRUE(FileManager::isDirectory(FileManager::documentsDirectory() / c.folder))
            << "the folder is made";
    }
}

TEST(ResourceDownload, NamesFromTheServerAreMadeSafe) {
    const std::string digest = *MD5Utils::md5("x");
    EXPECT_EQ(ResourceDownload::fileName("x"), digest + "-x");
    const std::string tricky = "http://h/a\\..\\b\x01\x7F.png";
    EXPECT_EQ(ResourceDownload::fileName(tricky), *MD5Utils::md5(tricky) + "-a_.._b__.png");

    // At most 255 bytes, never cut inside a UTF-8 sequence.
    std::string longName;
    while (longName.size() < 400) {
        longName += "\xC3\xA9";  // "é"
    }
    const std::string name = ResourceDownload::fileName("http://h/" + longName);
    EXPECT_LE(name.size(), 255u);
    EXPECT_GE(name.size(), 254u);
    EXPECT_EQ(name.substr(33).size() % 2, 0u) << "whole characters only";
    EXPECT_EQ(name.find('/'), std::string::npos);
}

TEST(ResourceDownload, ACustomFolderIsOnePlainFolderName) {
    testsupport::TempHome home;
    const std::string folders[] = {"",    ".",    "..",        "../escape",
                                   "a/b", "a\\b", "tab\there", std::string(256, 'f')};
    for (const auto& folder : folders) {
        EXPECT_FALSE(ResourceDownload::isPlainFolderName(folder)) << folder;
        EXPECT_FALSE(ResourceDownload::localPath(DownloadType::custom("http://h/a.png", folder))) << folder;
    }
    EXPECT_TRUE(ResourceDownload::isPlainFolderName("babySimilar"));
    EXPECT_FALSE(FileManager::fileExists(FileManager::homeDirectory() / "escape"));
}

TEST_F(DownloadHelperTest, A200LandsInItsFolderWithProgressOnTheMainQueue) {
    const std::string body = bodyOf(300 * 1024);
    server.on("GET", "/results/face.jpg", [&](const RecordedRequest&, httplib::Response& response) {
        // In pieces, so the progress reports come one after another.
        response.set_content_provider(
            body.size(), "image/jpeg", [&](size_t offset, size_t length, httplib::DataSink& sink) {
                sink.write(body.data() + offset, std::min<size_t>(length, 16 * 1024));
                return true;
            });
    });
    const std::string url = server.url("/results/face.jpg");
    Heard heard;
    DownloadHelper::shared().download(DownloadType::custom(url, "babySimilar"), heard.progress(),
                                      heard.completion());
    ASSERT_EQ(DownloadHelper::shared().downloadList().count(url), 1u);
    EXPECT_TRUE(DownloadHelper::shared().downloadList().at(url).isDownloading);
    waitUntilIdle();

    ASSERT_EQ(heard.results.size(), 1u);
    ASSERT_TRUE(heard.results[0].isSuccess()) << heard.results[0].error()->message;
    EXPECT_EQ(heard.results[0].path(), expectedPath("babySimilar", url, "face.jpg"));
    EXPECT_EQ(FileManager::readTextFile(heard.results[0].path()), body);
    EXPECT_TRUE(heard.onMainThread);
    ASSERT_FALSE(heard.fractions.empty());
    for (size_t i = 1; i < heard.fractions.size(); ++i) {
        EXPECT_GE(heard.fractions[i], heard.fractions[i - 1]);
    }
    EXPECT_GT(heard.fractions.front(), 0.0);
    EXPECT_DOUBLE_EQ(heard.fractions.back(), 1.0);

    // No cache: the same URL is fetched again and its file replaced.
    server.reply("GET", "/results/face.jpg", 200, "second", "image/jpeg");
    Heard again;
    DownloadHelper::shared().download(DownloadType::custom(url, "babySimilar"), {}, again.completion());
    waitUntilIdle();
    ASSERT_EQ(again.results.size(), 1u);
    EXPECT_EQ(FileManager::readTextFile(again.results[0].path()), "second");
    EXPECT_EQ(server.requestCount("/results/face.jpg"), 2u);
}

TEST_F(DownloadHelperTest, AnUnknownLengthGivesNegativeFractions) {
    server.on("GET", "/stream", [](const RecordedRequest&, httplib::Response& response) {
        response.set_chunked_content_provider("application/octet-stream",
                                              [](size_t offset, httplib::DataSink& sink) {
                                                  if (offset >= 4096) {
                                                      sink.done();
                                                      return true;
                                                  }
                                                  const std::string piece(1024, 'z');
                                                  sink.write(piece.data(), piece.size());
                                                  return true;
                                              });
    });
    Heard heard;
    DownloadHelper::shared().download(DownloadType::unknow(server.url("/stream")), heard.progress(),
                                      heard.completion());
    waitUntilIdle();
    ASSERT_EQ(heard.results.size(), 1u);
    EXPECT_TRUE(heard.results[0].isSuccess());
    ASSERT_FALSE(heard.fractions.empty());
    for (double fraction : heard.fractions) {
        EXPECT_LT(fraction, 0.0);
    }
}

TEST_F(DownloadHelperTest, AnErrorStatusIsAFailureAndWritesNoFile) {
    for (const int status : {404, 500, 403}) {
        SCOPED_TRACE(status);
        const std::string path = "/missing-" + std::to_string(status) + ".png";
        server.reply("GET", path, status, "<html>error page</html>", "text/html");
        const std::string url = server.url(path);
        Heard heard;
        DownloadHelper::shared().download(DownloadType::filter(url), heard.progress(), heard.completion());
        waitUntilIdle();

        ASSERT_EQ(heard.results.size(), 1u);
        ASSERT_FALSE(heard.results[0].isSuccess());
        EXPECT_EQ(heard.results[0].error()->domain, TransferError::kDownloadErrorDomain);
        EXPECT_EQ(heard.results[0].error()->code, status);
        EXPECT_FALSE(FileManager::fileExists(expectedPath("filter", url, path.substr(1))));
        EXPECT_TRUE(heard.onMainThread);
    }
}

TEST_F(DownloadHelperTest, ADroppedConnectionIsAFailure) {
    server.on("GET", "/dropped.zip", [](const RecordedRequest&, httplib::Response& response) {
        // Announces 64 KiB, sends 1 KiB and hangs up.
        response.set_content_provider(64 * 1024, "application/zip",
                                      [](size_t offset, size_t, httplib::DataSink& sink) {
                                          if (offset > 0) {
                                              return false;
                                          }
                                          const std::string piece(1024, 'p');
                                          sink.write(piece.data(), piece.size());
                                          return true;
                                      });
    });
    const std::string url = server.url("/dropped.zip");
    Heard heard;
    DownloadHelper::shared().download(DownloadType::puzzle(url), heard.progress(), heard.completion());
    waitUntilIdle();

    ASSERT_EQ(heard.results.size(), 1u);
    ASSERT_FALSE(heard.results[0].isSuccess());
    EXPECT_EQ(heard.results[0].error()->domain, "NSURLErrorDomain");
    EXPECT_FALSE(FileManager::fileExists(expectedPath("puzzle", url, "dropped.zip")));
}

TEST_F(DownloadHelperTest, TwoCallersOfOneURLShareOneRequestAndOnlyTheSecondHearsBack) {
    server.reply("GET", "/sticker.png", 200, "sticker-bytes", "image/png");
    const std::string url = server.url("/sticker.png");
    Heard first;
    Heard second;
    DownloadHelper::shared().download(DownloadType::sticker(url), first.progress(), first.completion());
    DownloadHelper::shared().download(DownloadType::sticker(url), second.progress(), second.completion());
    waitUntilIdle();

    EXPECT_EQ(server.requestCount("/sticker.png"), 1u);
    EXPECT_TRUE(first.results.empty());
    EXPECT_TRUE(first.fractions.empty());
    ASSERT_EQ(second.results.size(), 1u);
    EXPECT_TRUE(second.results[0].isSuccess());
    EXPECT_FALSE(second.fractions.empty());
}

TEST_F(DownloadHelperTest, AFailedLocalWriteIsReportedAsAFailure) {
    server.reply("GET", "/frame.png", 200, "frame", "image/png");
    // A file where the folder should be: nothing can be written below it.
    ASSERT_TRUE(
        FileManager::writeAtomically(FileManager::documentsDirectory() / "photoFrame", std::string("x")));
    Heard heard;
    DownloadHelper::shared().download(DownloadType::photoFrame(server.url("/frame.png")), {},
                                      heard.completion());
    waitUntilIdle();

    ASSERT_EQ(heard.results.size(), 1u);
    ASSERT_FALSE(heard.results[0].isSuccess());
    EXPECT_EQ(heard.results[0].error()->domain, "NSURLErrorDomain");
    EXPECT_EQ(heard.results[0].error()->code, static_cast<int>(net::ErrorCode::cannotWriteToFile));
}

TEST_F(DownloadHelperTest, RequestsThatCannotStartFailOnce) {
    struct Case {
        DownloadType type;
        std::string domain;
        std::int64_t code;
        bool atOnce;
    };
    const Case cases[] = {
        {DownloadType::filter("not a url"), "url invalid", -1, true},
        {DownloadType::filter(""), "url invalid", -1, true},
        {DownloadType::custom(server.url("/a.png"), "../outside"),
         std::string(TransferError::kDownloadErrorDomain), -1, true},
        {DownloadType::filter("ftp://127.0.0.1/a.png"), "NSURLErrorDomain",
         static_cast<int>(net::ErrorCode::unsupportedURL), false},
        {DownloadType::filter("http://127.0.0.1:" + std::to_string(testsupport::unusedLocalPort()) +
                              "/a.png"),
         "NSURLErrorDomain", static_cast<int>(net::ErrorCode::cannotConnectToHost), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.url);
        Heard heard;
        DownloadHelper::shared().download(c.type, heard.progress(), heard.completion());
        if (c.atOnce) {
            EXPECT_EQ(heard.results.size(), 1u) << "answered before download() returns";
            EXPECT_TRUE(DownloadHelper::shared().downloadList().empty());
        }
        waitUntilIdle();
        ASSERT_EQ(heard.results.size(), 1u);
        ASSERT_FALSE(heard.results[0].isSuccess());
        EXPECT_EQ(heard.results[0].error()->domain, c.domain);
        EXPECT_EQ(heard.results[0].error()->code, c.code);
    }
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(DownloadHelperTest, ADownloadInFlightEndsWithItsEnvironmentWithoutCallingBack) {
    server.stall("GET", "/slow.zip");
    Heard heard;
    DownloadHelper::shared().download(DownloadType::puzzle(server.url("/slow.zip")), heard.progress(),
                                      heard.completion());
    ASSERT_TRUE(RunLoop::main().runUntil([this] { return server.requestCount("/slow.zip") == 1; }, 15.0));

    testsupport::TestEnvironment::active()->restart();
    server.releaseStalled();
    testsupport::runUntilIdle();

    EXPECT_TRUE(heard.results.empty());
    EXPECT_TRUE(DownloadHelper::shared().downloadList().empty()) << "a new process starts with no downloads";
}
