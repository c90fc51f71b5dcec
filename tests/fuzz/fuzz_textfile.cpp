// SPDX-License-Identifier: GPL-3.0-or-later
// The text-file line reader on arbitrary bytes, from memory and from a device that hands them over
// in short reads: the lines are the file up to its first 0x1A, cut at CR, LF or CR LF.
#include "fuzzsupport.h"

#include "transmit/textfilereader.h"
#include "transmit/textlinecounter.h"

#include <QIODevice>

namespace {

constexpr char CR = 0x0D;
constexpr char LF = 0x0A;
constexpr char EndOfFile = 0x1A;

// A device that gives at most the next read size per read, as a pipe or a slow disk may.
class ShortReadDevice final : public QIODevice
{
public:
    ShortReadDevice(const QByteArray& bytes, const QByteArray& readSizes) : m_bytes(bytes), m_sizes(readSizes)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* into, qint64 maxSize) override
    {
        qint64 n = m_sizes.isEmpty() ? maxSize : qint64(static_cast<unsigned char>(m_sizes.at(m_next++ % m_sizes.size())) + 1);
        n = qMin(n, qMin(maxSize, qint64(m_bytes.size() - m_pos)));
        memcpy(into, m_bytes.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    QByteArray m_sizes;
    qsizetype m_pos = 0;
    qsizetype m_next = 0;
};

QByteArrayList modelLines(const QByteArray& file, qsizetype maxKeep)
{
    const qsizetype eof = file.indexOf(EndOfFile);
    const QByteArray text = eof < 0 ? file : file.left(eof);
    QByteArrayList lines;
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype end = pos;
        while (end < text.size() && text.at(end) != CR && text.at(end) != LF)
            ++end;
        QByteArray line = text.mid(pos, end - pos);
        lines.append(maxKeep < 0 ? line : line.left(maxKeep));
        if (end == text.size())
            break;
        pos = end + 1;
        if (text.at(end) == CR && pos < text.size() && text.at(pos) == LF)
            ++pos;
    }
    return lines;
}

QByteArrayList readAll(TextFileReader& reader, qsizetype maxKeep, qsizetype bound)
{
    QByteArrayList lines;
    while (!reader.atEnd()) {
        lines.append(reader.readLine(maxKeep));
        // Each line consumes at least its line end, so there are never more lines than bytes.
        FUZZ_CHECK(lines.size() <= bound);
    }
    FUZZ_CHECK(reader.readLine(maxKeep).isEmpty());
    FUZZ_CHECK(reader.atEnd());
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const std::uint8_t keep = in.byte();
    const qsizetype maxKeep = keep >= 0x80 ? -1 : qsizetype(keep % 40);
    const QByteArray readSizes = in.chunk();
    const QByteArray file = in.rest();

    const QByteArrayList expected = modelLines(file, maxKeep);

    TextFileReader fromMemory(file);
    FUZZ_CHECK(readAll(fromMemory, maxKeep, file.size()) == expected);
    FUZZ_CHECK(!fromMemory.hasError());

    ShortReadDevice device(file, readSizes);
    TextFileReader fromDevice(&device);
    FUZZ_CHECK(readAll(fromDevice, maxKeep, file.size()) == expected);
    FUZZ_CHECK(!fromDevice.hasError());

    // The count shown during a transmission is the number of lines, in whatever slices it is fed.
    TextLineCounter counter;
    qsizetype fed = 0;
    for (qsizetype i = 0; fed < file.size(); ++i) {
        const qsizetype n = readSizes.isEmpty()
                                ? file.size()
                                : qsizetype(static_cast<unsigned char>(readSizes.at(i % readSizes.size()))) + 1;
        const qsizetype slice = qMin(n, file.size() - fed);
        counter.feed(file.constData() + fed, slice);
        fed += slice;
    }
    FUZZ_CHECK(counter.lines() == expected.size());

    // Skipping empty lines gives exactly the non-empty ones.
    QByteArrayList nonEmpty;
    for (const QByteArray& line : modelLines(file, -1))
        if (!line.isEmpty())
            nonEmpty.append(maxKeep < 0 ? line : line.left(maxKeep));
    ShortReadDevice skipDevice(file, readSizes);
    TextFileReader skipping(&skipDevice);
    QByteArrayList kept;
    for (;;) {
        skipping.skipEmptyLines();
        if (skipping.atEnd())
            break;
        kept.append(skipping.readLine(maxKeep));
        FUZZ_CHECK(kept.size() <= file.size());
    }
    FUZZ_CHECK(kept == nonEmpty);

    // Joined with CR again the whole lines give back the file's text, with CR LF and LF read as CR.
    if (maxKeep < 0) {
        const qsizetype eof = file.indexOf(EndOfFile);
        QByteArray text = eof < 0 ? file : file.left(eof);
        text.replace("\r\n", "\r");
        text.replace(LF, CR);
        QByteArray joined = expected.join(CR);
        if (text.endsWith(CR))
            joined.append(CR);
        FUZZ_CHECK(joined == text);
    }
    return 0;
}
