// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a fuzz target's function once on every file of the directories given, the way libFuzzer
// replays a corpus, so that the corpora are regression tests in builds without clang's libFuzzer.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus file or directory>...\n", argv[0]);
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    int inputs = 0;
    for (int a = 1; a < argc; ++a) {
        const QString path = QFile::decodeName(argv[a]);
        QStringList files;
        if (QFileInfo(path).isDir()) {
            const QDir dir(path);
            for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
                files << dir.filePath(name);
        } else {
            files << path;
        }
        if (files.isEmpty()) {
            std::fprintf(stderr, "no inputs in %s\n", argv[a]);
            return 1;
        }
        for (const QString& file : files) {
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(file));
                return 1;
            }
            const QByteArray bytes = f.readAll();
            // Named before the run: a failing input aborts the process.
            std::fprintf(stderr, "%s\n", qPrintable(file));
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
            ++inputs;
        }
    }
    std::fprintf(stderr, "replayed %d inputs in %lld ms\n", inputs, static_cast<long long>(timer.elapsed()));
    return 0;
}
