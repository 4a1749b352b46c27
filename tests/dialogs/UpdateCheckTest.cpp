// The update check without windows: the update file read from its bytes, and real
// transfers on loopback only (a server of the test's own, Debian's tinyproxy started by
// the test, ports nothing listens on), each bounded by the check's limits.
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>

#include <curl/curl.h>
#include <gtest/gtest.h>

#include "AppGlobals.h"
#include "DomainOption.h"
#include "LocalHttpServer.h"
#include "TaskGroup.h"
#include "TestSupport.h"
#include "UpdateCheck.h"

// Passed to posix_spawnp so the spawned proxy gets the test's own environment, PATH included.
extern char** environ;

using namespace testsupport;

namespace {

// The declaration every update file below starts with; it is 39 bytes, newline included.
const char kHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
// Our entry comes second, after another product's, so a parser that took the first product element
// would give "9.9"; the whole text is 153 bytes, which the cap tests below rely on.
const std::string kGood = std::string(kHead) +
                          "<products><product name=\"Other Tool\" version=\"9.9\"/>"
                          "<product name=\"Brivexa Folionix\" version=\"2.1.27\"/></products>";

// An empty expected version stands for a reply that Parse must reject, since Parse gives an empty
// text on every failure checked here.
struct ParseCase {
    const char* name;
    std::string reply;
    std::string version;
};

// Prefixes the little-endian byte-order mark and follows each byte with a zero byte, which is
// correct UTF-16 only for ASCII input; the test passes only ASCII.
std::string Utf16Le(const std::string& ascii)
{
    std::string bytes = "\xFF\xFE";
    for (char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// An update file whose one entry is the program's, with this version text (XML-escaped).
std::string Entry(const std::string& version)
{
    // The version is inserted unescaped, so a case can pass character references such as "&#10;"
    // that the XML parser turns into the raw character before the version rule sees it.
    return std::string(kHead) + "<products><product name=\"Brivexa Folionix\" version=\"" + version + "\"/></products>";
}

// The cases show Parse taking a product element's attribute values in pairs, name then version,
// whatever the attribute names; four values a, b, c, d give the pairs (Other, 1.0) and (ours,
// 3.1), so the result is 3.1, and an odd last value is ignored.
TEST(UpdateFile, GivesTheVersionOfTheProgramsEntry)
{
    const std::string doc = kHead;
    // The length rule is at most 32 characters: 30 nines plus ".1" make 32 and pass, 31 nines plus
    // ".1" make 33 and fail.
    const ParseCase cases[] = {
        // clang-format off
        {"our entry among others", kGood, "2.1.27"},
        {"no entry for us", doc + "<products><product name=\"Other Tool\" version=\"9.9\"/></products>", ""},
        {"no product element", doc + "<products><item name=\"Brivexa Folionix\" version=\"3.0\"/></products>", ""},
        {"element names are exact", doc + "<Product name=\"Brivexa Folionix\" version=\"3.0\"/>", ""},
        {"the product name is exact", doc + "<product name=\"Brivexa Folionix \" version=\"3.0\"/>", ""},
        {"attribute names do not count", doc + "<product x=\"Brivexa Folionix\" y=\"3.0\"/>", "3.0"},
        {"the first of two entries wins",
         doc + "<p><product a=\"Brivexa Folionix\" b=\"3.0\"/><product a=\"Brivexa Folionix\" b=\"4.0\"/></p>", "3.0"},
        {"four attributes are two entries", doc + "<product a=\"Other\" b=\"1.0\" c=\"Brivexa Folionix\" d=\"3.1\"/>",
         "3.1"},
        {"a last value without a partner names nothing", doc + "<product a=\"Other\" b=\"1.0\" c=\"Brivexa Folionix\"/>",
         ""},
        {"odd attributes, then a whole entry",
         doc + "<p><product a=\"Other\" b=\"1\" c=\"Brivexa Folionix\"/><product a=\"Brivexa Folionix\" b=\"3.2\"/></p>",
         "3.2"},
        {"a product with no attributes", doc + "<p><product/><product a=\"Brivexa Folionix\" b=\"3.3\"/></p>", "3.3"},
        {"cut short inside an element", kGood.substr(0, kGood.size() - 30), ""},
        {"cut short before the root closes", kGood.substr(0, kGood.size() - std::string("</products>").size()), ""},
        {"garbage after the document", kGood + "<extra/>trailing", ""},
        {"a NUL byte inside", doc + std::string("<p>\0</p>", 8), ""},
        {"empty reply", "", ""},
        {"an HTML page", "<html><body>Not found</body></html>", ""},
        {"UTF-8 names beside ours",
         doc + "<p><product name=\"Brivexa F\xC3\xB6lionix\" version=\"8.0\"/>"
               "<product name=\"Brivexa Folionix\" version=\"2.1.28\"/></p>",
         "2.1.28"},
        {"Latin-1 declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><p><product n=\"Caf\xE9\" v=\"1\"/>"
                             "<product n=\"Brivexa Folionix\" v=\"2.2\"/></p>",
         "2.2"},
        {"bytes that are not UTF-8", doc + "<p><product n=\"Caf\xE9\" v=\"1\"/></p>", ""},
        {"UTF-16 with a byte-order mark", Utf16Le("<product n=\"Brivexa Folionix\" v=\"2.3\"/>"), "2.3"},
        // A version is shown to the user: only a text that looks like one is taken.
        {"every sign a version may hold", Entry("10.2.0-rc.1+build.7a"), "10.2.0-rc.1+build.7a"},
        {"32 characters", Entry(std::string(30, '9') + ".1"), std::string(30, '9') + ".1"},
        {"33 characters", Entry(std::string(31, '9') + ".1"), ""},
        {"10 KB", Entry(std::string(10240, '9')), ""},
        {"an empty version", Entry(""), ""},
        {"a blank", Entry("2.1 .30"), ""},
        {"a line break", Entry("2.1.30&#10;Click Yes"), ""},
        {"a tab", Entry("2.1.30&#9;"), ""},
        {"a letter outside ASCII", Entry("2.1.28\xC3\xA9"), ""},
        {"a right-to-left override", Entry("2.1.\xE2\x80\xAE" "03"), ""},
        {"a zero-width space", Entry("2.1\xE2\x80\x8B.30"), ""},
        {"brackets and a slash", Entry("2.1.30(beta)/x"), ""},
        {"the first entry's bad version fails the check; no later entry stands in",
         doc + "<p><product a=\"Brivexa Folionix\" b=\"3 0\"/><product a=\"Brivexa Folionix\" b=\"4.0\"/></p>", ""},
        // clang-format on
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Parse returns a wxString; comparing its UTF-8 form keeps the expected texts plain
        // std::string.
        EXPECT_EQ(c.version, UpdateCheck::Parse(c.reply, "Brivexa Folionix").utf8_string());
    }
}

// A server whose every path the transfers below use.
class UpdateTransfer : public ::testing::Test {
protected:
    // Paths: /moved redirects relatively, /moved-twice absolutely to /moved, /loop to itself; the
    // last field true makes /silent accept the request and never answer, and /big's 346-byte body
    // is over Fast()'s 200-byte cap.
    void SetUp() override
    {
        // A port of zero means the server could not listen, and every transfer below would fail
        // for that reason alone.
        ASSERT_GT(m_server.Port(), 0);
        m_server.Set("/folionix-update.xml", {200, kGood, "", false});
        m_server.Set("/moved", {302, "", "/folionix-update.xml", false});
        m_server.Set("/moved-twice", {301, "", m_server.Url("/moved"), false});
        m_server.Set("/loop", {302, "", "/loop", false});
        m_server.Set("/to-file", {302, "", "file:///etc/passwd", false});
        m_server.Set("/to-ftp", {302, "", "ftp://127.0.0.1/x", false});
        m_server.Set("/silent", {200, "", "", true});
        m_server.Set("/big", {200, kHead + std::string("<p>") + std::string(300, ' ') + "</p>", "", false});
        m_server.Set("/no-product", {200, std::string(kHead) + "<products/>", "", false});
    }

    // Fast limits for the loopback; the silent server shows the whole-transfer bound.
    static UpdateCheck::Limits Fast()
    {
        // totalMs (1500) is below connectMs (2000), so the silent server is ended by the
        // whole-transfer bound; the 200-byte cap lies above kGood's 153 bytes and below /big's
        // 346.
        UpdateCheck::Limits limits;
        limits.connectMs = 2000;
        limits.totalMs = 1500;
        limits.maxReplyBytes = 200;
        return limits;
    }

    struct Outcome {
        int code;
        wxString version;
    };

    // Fetch and Check each make their own transfer, so every case costs two requests; the redirect
    // count and the 6 s bound below both follow from that.
    static Outcome Transfer(const UpdateCheck::Request& request)
    {
        std::string reply;
        const int code = UpdateCheck::Fetch(request, reply);
        // Fetch must leave the reply empty when it returns a curl error, so no partial body can be
        // parsed by mistake.
        EXPECT_TRUE(code == 0 || reply.empty()) << "a failed transfer keeps no reply";
        return {code, UpdateCheck::Check(request)};
    }

    LocalHttpServer m_server;
};

// code is the CURLcode Fetch must return; version is what Check must give for the same request.
struct TransferCase {
    const char* name;
    std::string url;
    int code;
    const char* version;
};

TEST_F(UpdateTransfer, DirectTransfersEndWithTheVersionOrAnError)
{
    // "refused" uses a loopback port that nothing listens on, and the empty address must fail as
    // malformed before anything is sent.
    const TransferCase cases[] = {
        {"200 with our entry", m_server.Url("/folionix-update.xml"), CURLE_OK, "2.1.27"},
        {"200 without our entry", m_server.Url("/no-product"), CURLE_OK, ""},
        {"404", m_server.Url("/nothing-here"), CURLE_HTTP_RETURNED_ERROR, ""},
        {"refused", "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/x.xml", CURLE_COULDNT_CONNECT, ""},
        {"a redirect is followed", m_server.Url("/moved"), CURLE_OK, "2.1.27"},
        {"two redirects, one absolute", m_server.Url("/moved-twice"), CURLE_OK, "2.1.27"},
        {"a redirect loop ends", m_server.Url("/loop"), CURLE_TOO_MANY_REDIRECTS, ""},
        {"no redirect to a file", m_server.Url("/to-file"), CURLE_UNSUPPORTED_PROTOCOL, ""},
        {"no redirect to ftp", m_server.Url("/to-ftp"), CURLE_UNSUPPORTED_PROTOCOL, ""},
        {"only http and https", "file:///etc/hostname", CURLE_UNSUPPORTED_PROTOCOL, ""},
        {"no address", "", CURLE_URL_MALFORMAT, ""},
        {"a reply over the cap", m_server.Url("/big"), CURLE_FILESIZE_EXCEEDED, ""},
        {"a server that never answers", m_server.Url("/silent"), CURLE_OPERATION_TIMEDOUT, ""},
    };
    for (const TransferCase& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateCheck::Request request;
        request.url = c.url;
        request.limits = Fast();
        const auto began = std::chrono::steady_clock::now();
        // The time is measured around both transfers, so the bound below covers two 1.5 s
        // whole-transfer limits plus start-up slack.
        const Outcome outcome = Transfer(request);
        EXPECT_EQ(c.code, outcome.code);
        EXPECT_EQ(std::string(c.version), outcome.version.utf8_string());
        // Two transfers, each within its whole-transfer bound.
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(6));
    }
    // The loop was cut at the redirect limit: one request and ten redirects, twice.
    int loops = 0;
    // Requests() holds every request line the server got across all cases, but only the loop case
    // asks for /loop.
    for (const std::string& line : m_server.Requests())
        loops += line == "GET /loop HTTP/1.1";
    EXPECT_EQ(2 * 11, loops);
}

// The cap is inclusive: a 153-byte reply is read with a cap of 153 and rejected with 152, where
// Check gives an empty version.
TEST_F(UpdateTransfer, ReplyOfExactlyTheCapIsRead)
{
    UpdateCheck::Request request;
    request.url = m_server.Url("/folionix-update.xml");
    request.limits = Fast();
    request.limits.maxReplyBytes = kGood.size();
    EXPECT_EQ("2.1.27", UpdateCheck::Check(request));
    request.limits.maxReplyBytes = kGood.size() - 1;
    EXPECT_EQ("", UpdateCheck::Check(request));
}

// Debian's tinyproxy on a free loopback port, with its own configuration and log.
class TinyProxy {
public:
    // Writes a configuration for the chosen port, starts the proxy with it, and waits up to 5 s
    // for its log to report listening; Ready() tells whether that happened.
    explicit TinyProxy(const TempDir& dir) : m_log(dir / "tinyproxy.log")
    {
        m_port = UnusedLoopbackPort();
        const std::string config = dir / "tinyproxy.conf";
        // No ConnectPort line: CONNECT may reach any port, the test server's too.
        WriteFile(config, "Port " + std::to_string(m_port) +
                              "\nListen 127.0.0.1\nTimeout 10\nMaxClients 8\nLogLevel Info\nLogFile \"" + m_log +
                              "\"\nPidFile \"" + (dir / "tinyproxy.pid") + "\"\n");
        // "-d" keeps tinyproxy in the foreground, so m_pid is the proxy itself and the
        // destructor's kill and waitpid reach it.
        const char* argv[] = {"tinyproxy", "-d", "-c", config.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Standard output is discarded; standard error goes to tinyproxy.err, which the test
        // prints when the proxy does not start.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, (dir / "tinyproxy.err").c_str(), O_WRONLY | O_CREAT, 0600);
        // A failed spawn leaves m_pid at -1, so Ready() is false and the destructor sends no
        // signal.
        if (posix_spawnp(&m_pid, "tinyproxy", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // Ready once its log says it listens.
        m_ready = m_pid > 0 && WaitUntil([&] { return Log().find("listening on") != std::string::npos; }, 5000);
    }
    // Terminates the proxy and reaps it, so no child outlives the test and its temporary
    // directory.
    ~TinyProxy()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

    bool Ready() const { return m_ready; }
    int Port() const { return m_port; }
    // Empty until the proxy creates its log, so the readiness poll can call this from the start.
    std::string Log() const { return Exists(m_log) ? ReadFile(m_log) : std::string(); }

private:
    std::string m_log;
    int m_port = 0;
    pid_t m_pid = -1;
    bool m_ready = false;
};

// "command -v" in the shell exits with 0 only when tinyproxy is found on PATH.
bool HaveTinyproxy()
{
    int status = -1;
    RunCommand("command -v tinyproxy >/dev/null 2>&1", &status);
    return status == 0;
}

TEST_F(UpdateTransfer, GoesThroughTheProxyByTunnel)
{
    if (!HaveTinyproxy())
        GTEST_SKIP() << "tinyproxy is not installed (scripts/packages.txt lists it)";
    TempDir dir;
    TinyProxy proxy(dir);
    // On failure, the proxy's log and standard error show why it did not come up.
    ASSERT_TRUE(proxy.Ready()) << proxy.Log() << ReadFile(dir / "tinyproxy.err");

    UpdateCheck::Request request;
    request.url = m_server.Url("/folionix-update.xml");
    request.limits = Fast();
    // The proxy is given as an address and a port text, the form the program's proxy settings use.
    request.proxy.address = "127.0.0.1";
    request.proxy.port = std::to_string(proxy.Port());
    EXPECT_EQ("2.1.27", UpdateCheck::Check(request));
    // The proxy opened the tunnel to the server, which then got the request.
    EXPECT_NE(std::string::npos, proxy.Log().find("CONNECT 127.0.0.1:" + std::to_string(m_server.Port())))
        << proxy.Log();
    // Exactly one request reached the server, and it came through the tunnel; a direct transfer
    // would have added a second one.
    EXPECT_EQ(std::vector<std::string>{"GET /folionix-update.xml HTTP/1.1"}, m_server.Requests());
}

TEST_F(UpdateTransfer, AProxyThatCannotBeReachedFailsTheCheck)
{
    struct ProxyCase {
        const char* name;
        std::string port;
    };
    // An address without a port is still a proxy (curl's default port 1080), never a
    // silent direct transfer.
    const ProxyCase cases[] = {
        {"a dead proxy port", std::to_string(UnusedLoopbackPort())},
        {"an address with no port", ""},
    };
    for (const ProxyCase& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateCheck::Request request;
        request.url = m_server.Url("/folionix-update.xml");
        request.limits = Fast();
        request.proxy.address = "127.0.0.1";
        request.proxy.port = c.port;
        std::string reply;
        // Fetch and Check must both fail, each through its own transfer.
        EXPECT_NE(CURLE_OK, UpdateCheck::Fetch(request, reply));
        EXPECT_EQ("", UpdateCheck::Check(request));
    }
    // Neither case fell back to reaching the server directly.
    EXPECT_TRUE(m_server.Requests().empty());
}

// The worker as the program starts it: the address comes from the option file, and a stop
// request ends a transfer that would otherwise wait for its whole bound.
TEST_F(UpdateTransfer, StopRequestEndsAWaitingWorker)
{
    TempHome home;
    TempDir dir;
    WriteFile(dir / "option.cfg",
              "<option><address><help>h</help><home>o</home><support>s</support><buy>b</buy>"
              "<update>" +
                  m_server.Url("/silent") + "</update></address></option>");
    // "/silent-update.xml" is what the option file's base gives; make it silent too.
    m_server.Set("/silent-update.xml", {200, "", "", true});
    // The option file's update address is "/silent" and its base yields "/silent-update.xml",
    // which the assert checks before the worker uses it.
    DomainOption option(dir / "option.cfg", dir / "page.xml", dir / "user-page.xml");
    option.Load();
    ASSERT_EQ(m_server.Url("/silent-update.xml"), option.GetUpdateUrl().utf8_string());
    // The global option is set only around Start and cleared right after it returns.
    TheDomainOption = &option;

    // The worker runs with the program's own limits, so a 30 s transfer ending within 5 s can only
    // be the stop request's doing; the test's limits are restored at once.
    const UpdateCheck::Limits saved = UpdateCheck::GetLimits();
    UpdateCheck::SetLimits(UpdateCheck::Limits{});  // the program's own: 30 s for the transfer
    // Static, so the name Start is given stays valid after this test returns.
    static wxString name = "process";
    ASSERT_TRUE(UpdateCheck::Start(&name));
    UpdateCheck::SetLimits(saved);
    TheDomainOption = nullptr;
    // Waiting until the server has the request makes the stop arrive while the transfer is waiting
    // for an answer.
    ASSERT_TRUE(WaitUntil([&] { return !m_server.Requests().empty(); }, 5000));
    EXPECT_EQ(1, UpdateCheck::Workers().Count());

    const auto began = std::chrono::steady_clock::now();
    UpdateCheck::Workers().RequestStop();
    EXPECT_TRUE(UpdateCheck::Workers().WaitUntilIdle(began + std::chrono::seconds(5)));
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5));
    // Workers() is shared by the whole test program, so the stop request is withdrawn before the
    // next test starts workers of its own.
    UpdateCheck::Workers().ClearStopRequest();
}

}  // namespace
