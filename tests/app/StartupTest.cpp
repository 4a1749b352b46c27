// Starts the real program from a copy of the staged install folder under the virtual
// display, lets it settle, closes its window the way a window manager does, and checks
// what it left in the user's folders.
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>
// Xlib after gtest: its macros (None, Bool) would break gtest's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "LocalHttpServer.h"
#include "ProductInfo.h"
#include "TestSupport.h"

extern char** environ;

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

std::string WindowName(Display* display, Window window)
{
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        name.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return name;
}

Window FindTopWindow(Display* display, const std::string& title)
{
    Window root = DefaultRootWindow(display), parent, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, root, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !found; ++i) {
            XWindowAttributes attributes;
            if (WindowName(display, children[i]) == title && XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.map_state == IsViewable)
                found = children[i];
        }
        XFree(children);
    }
    return found;
}

// Sends WM_DELETE_WINDOW, as a window manager's close button does.
void AskToClose(Display* display, Window window)
{
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// Whether the window shows more than one colour: the program has painted its skin.
bool Painted(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image)
        return false;
    const unsigned long first = XGetPixel(image, 0, 0);
    bool varied = false;
    for (int y = 0; y < attributes.height && !varied; y += 4)
        for (int x = 0; x < attributes.width && !varied; x += 4)
            varied = XGetPixel(image, x, y) != first;
    XDestroyImage(image);
    return varied;
}

// Waits for the child; answers its exit status, or -1 after the time-out (then kills it).
int WaitExit(pid_t pid, int timeoutMs)
{
    int status = 0;
    if (WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, timeoutMs))
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

// A copy of the staged install folder, and the program started from it.
class StagedProgram {
public:
    StagedProgram()
    {
        fs::copy(StageDir(), m_install.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // The start-up update check asks a server of the test's own, which offers this version.
        const std::string version = ProductInfo::GetVersion().utf8_string();
        m_server.Set(
            "/folionix-update.xml",
            {200, "<products><product name=\"Brivexa Folionix\" version=\"" + version + "\"/></products>", "", false});
        PointUpdateAt(m_install.path(), m_server.Url("/folionix"));
        m_display = XOpenDisplay(nullptr);
    }
    ~StagedProgram()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_display)
            XCloseDisplay(m_display);
    }

    const std::string& install() const { return m_install.path(); }
    const LocalHttpServer& server() const { return m_server; }
    Display* display() const { return m_display; }

    bool Start()
    {
        const std::string program = m_install.path() + "/bin/convertdesk";
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        return posix_spawn(&m_pid, program.c_str(), nullptr, nullptr, argv, environ) == 0;
    }

    // The viewable top-level window with this title, waiting up to 10 s for it.
    Window WaitForWindow(const std::string& title, XWindowAttributes* attributes = nullptr)
    {
        Window window = 0;
        WaitUntil([&] { return (window = FindTopWindow(m_display, title)) != 0; }, 10000);
        if (window && attributes)
            XGetWindowAttributes(m_display, window, attributes);
        return window;
    }

    int WaitExit(int timeoutMs)
    {
        int status = ::WaitExit(m_pid, timeoutMs);
        m_pid = 0;
        return status;
    }

private:
    LocalHttpServer m_server;
    TempDir m_install;
    Display* m_display = nullptr;
    pid_t m_pid = 0;
};

}  // namespace

TEST(Startup, OpensTheMainWindowAndSavesSettingsOnClose)
{
    TempHome home;
    StagedProgram program;
    ASSERT_NE(program.display(), nullptr) << "no display";

    const std::string data = home.documents() + "/Brivexa files/Brivexa Folionix";
    // An output folder deleted since the last run comes back as the default one.
    const std::string output = home.path() + "/deleted output";
    MakeDirs(data);
    WriteFile(
        data + "/FOLIONIX_BRIVEXA.cfg",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<setting>\n  <last-convert-dir>/some/input</last-convert-dir>\n"
        "  <last-output-dir>" +
            output + "</last-output-dir>\n</setting>\n");

    ASSERT_TRUE(program.Start());
    XWindowAttributes attributes;
    Window window = program.WaitForWindow("Brivexa Folionix", &attributes);
    ASSERT_NE(window, 0u) << "the main window titled \"Brivexa Folionix\" did not appear";
    EXPECT_GT(attributes.width, 700);  // the skinned frame, not a placeholder
    // Close once the skin is painted: the program is past its start-up and running its loop.
    EXPECT_TRUE(WaitUntil([&] { return Painted(program.display(), window); }, 10000));
    // Once running, it asked the update server which version is current (its own: no offer).
    EXPECT_TRUE(WaitUntil([&] { return !program.server().Requests().empty(); }, 10000));
    AskToClose(program.display(), window);
    EXPECT_EQ(program.WaitExit(15000), 0);
    EXPECT_EQ(std::vector<std::string>{"GET /folionix-update.xml HTTP/1.1"}, program.server().Requests());

    const std::string settings = ReadFile(data + "/FOLIONIX_BRIVEXA.cfg");
    EXPECT_NE(settings.find("<last-convert-dir>/some/input</last-convert-dir>"), std::string::npos) << settings;
    const std::string defaultOutput = home.documents() + "/Brivexa/Brivexa Folionix";
    EXPECT_NE(settings.find("<last-output-dir>" + defaultOutput + "</last-output-dir>"), std::string::npos) << settings;
    EXPECT_TRUE(Exists(defaultOutput));
    // The page options were copied from the install template on this first start.
    EXPECT_EQ(ReadFile(data + "/page.xml"), ReadFile(program.install() + "/page.xml"));
}

TEST(Startup, MissingSkinEndsStartUpWithAMessage)
{
    TempHome home;
    StagedProgram program;
    ASSERT_NE(program.display(), nullptr) << "no display";
    fs::remove(program.install() + "/Themes/default.zip");

    ASSERT_TRUE(program.Start());
    XWindowAttributes attributes;
    Window box = program.WaitForWindow("Brivexa Folionix", &attributes);
    ASSERT_NE(box, 0u) << "no message appeared";
    EXPECT_LT(attributes.width, 700);  // a message box, not the main window
    AskToClose(program.display(), box);
    EXPECT_NE(program.WaitExit(15000), 0);  // start-up failed; the program ended
}
