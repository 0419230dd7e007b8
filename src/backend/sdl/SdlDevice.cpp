#include "backend/sdl/SdlDevice.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/core/Log.hpp"

namespace skyramp {

namespace {

// Starts `program url` detached, by argument vector (no shell ever sees the
// link). Returns the exec error code, 0 when the program started.
int SpawnDetached(const std::string& program, const std::string& url) {
  // Everything the child needs is prepared before fork: after it only
  // async-signal-safe calls are allowed.
  char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()), nullptr};
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return errno;
  const pid_t child = fork();
  if (child < 0) {
    const int err = errno;
    close(report[0]);
    close(report[1]);
    return err;
  }
  if (child == 0) {
    // A second fork leaves the opener to init, so no zombie is left behind.
    if (fork() != 0) _exit(0);
    const int devnull = open("/dev/null", O_RDWR);
    if (devnull >= 0) {
      dup2(devnull, STDIN_FILENO);
      dup2(devnull, STDOUT_FILENO);
      dup2(devnull, STDERR_FILENO);
    }
    execvp(argv[0], argv);
    const int err = errno;
    (void)!write(report[1], &err, sizeof err);
    _exit(127);
  }
  close(report[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // The pipe closes on a successful exec; an error code arrives otherwise.
  int err = 0;
  ssize_t n;
  do {
    n = read(report[0], &err, sizeof err);
  } while (n < 0 && errno == EINTR);
  close(report[0]);
  return n == static_cast<ssize_t>(sizeof err) ? err : 0;
}

}  // namespace

bool SdlDevice::AllowedLink(const std::string& url) {
  const auto colon = url.find(':');
  if (colon == std::string::npos) return false;
  std::string scheme = url.substr(0, colon);
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme != "http" && scheme != "https" && scheme != "market") return false;
  // Control characters have no place in a link (and newlines break logs).
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) return false;
  return url.size() > colon + 1;
}

void SdlDevice::SetKeepScreenOn(bool on) {
  if (on) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

void SdlDevice::Vibrate() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
    if (pad) {
      SDL_GameControllerRumble(pad, 0xC000, 0xC000, 400);
      return;
    }
  }
}

bool SdlDevice::OpenURL(const std::string& url) {
  if (!AllowedLink(url)) {
    log::Warn("link refused (only http, https and market links open): {}", url.substr(0, 200));
    return false;
  }
  const int err = SpawnDetached(opener_, url);
  if (err != 0) {
    log::Warn("cannot open link with {}: {}", opener_, std::strerror(err));
    return false;
  }
  log::Info("opened link {}", url);
  return true;
}

void SdlDevice::Quit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  if (SDL_PushEvent(&e) < 0) log::Warn("quit request lost: {}", SDL_GetError());
}

}  // namespace skyramp
