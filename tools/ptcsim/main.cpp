// ptcsim: a PTC on a pseudo-terminal, for trying the terminal without a modem.
#include "ptcsim/simulator.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void usage(std::FILE* to)
{
    std::fprintf(to, "usage: ptcsim --link PATH [--model pro|iie|ii|plus|z80|bios|silent] [--demo] [--cps N]"
                     " [--log FILE]\n"
                     "Plays a PTC on a pseudo-terminal reachable at PATH and prints the terminal's path.\n"
                     "Runs until SIGINT or SIGTERM.\n");
}

} // namespace

int main(int argc, char** argv)
{
    ptcsim::Simulator::Options options;
    options.realTimeClock = true;
    std::string link;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "ptcsim: %s needs a value\n", arg.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--link") {
            link = value();
        } else if (arg == "--model") {
            std::string name = value();
            auto model = ptcsim::modelFromName(name);
            if (!model) {
                std::fprintf(stderr, "ptcsim: unknown model '%s'\n", name.c_str());
                return 2;
            }
            options.model = *model;
        } else if (arg == "--demo") {
            options.demo = true;
        } else if (arg == "--cps") {
            std::string text = value();
            char* end = nullptr;
            long cps = std::strtol(text.c_str(), &end, 10);
            if (text.empty() || *end != '\0' || cps < 1 || cps > 100000) {
                std::fprintf(stderr, "ptcsim: --cps wants a number from 1 to 100000\n");
                return 2;
            }
            options.cps = static_cast<int>(cps);
        } else if (arg == "--log") {
            options.logPath = value();
        } else if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        } else {
            std::fprintf(stderr, "ptcsim: unknown argument '%s'\n", arg.c_str());
            usage(stderr);
            return 2;
        }
    }

    // Block the signals before the simulator's thread exists, so that it inherits the mask and only
    // sigwait below ever sees them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    ptcsim::Simulator simulator(options);
    std::string path = simulator.open(link);
    if (path.empty()) {
        std::fprintf(stderr, "ptcsim: %s\n", simulator.error().c_str());
        return 1;
    }
    std::printf("%s\n", path.c_str());
    std::fflush(stdout);

    int signal = 0;
    sigwait(&signals, &signal);
    simulator.stop();
    return 0;
}
