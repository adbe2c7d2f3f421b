// The timetable document through the exchange format's streaming reader, read as
// far as it goes: the sections, the teacher groups and the record groups with
// their datos, and nothing else.
#include "import/timetable_reader.h"

#include "common/byte_counts.h"
#include "common/clipper.h"
#include "common/exchange_reader.h"
#include "common/user_error.h"
#include "common/xml_head.h"
#include "formats/timetable_names.h"
#include "import/timetable_content_builder.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The encoding the XML declaration names, from the document's first bytes.
QString declaredEncoding(const QByteArray &head)
{
    // A declaration after a byte order mark is not what this reader looks for.
    if (head.startsWith("\xEF\xBB\xBF") || head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF"))
        return QString();
    return xml::declaredEncodingIn(head);
}

// Files what the reader hands on: the groups as the builder sorts them, and each
// dato, trimmed, with its field.
class TimetableSink : public exchange::Sink {
public:
    explicit TimetableSink(TimetableContent &content)
        : m_groups(content)
    {
    }

    void groupStarts(int, const QString &seq, const QString &registros, int line) override
    {
        m_groups.startGroup(seq, registros, line);
    }

    void dato(int, const exchange::Dato &dato) override
    {
        if (TimetableDatos *datos = m_groups.datos())
            datos->add({dato.name, clipper::AllTrim(dato.text)}, fieldOf(dato.name));
    }

    void groupEnds(int) override { m_groups.endGroup(); }

private:
    // Names repeat from record to record, shared by the reader: each distinct name
    // is given its field once. A document holds a score of them.
    TimetableField fieldOf(const QString &name)
    {
        for (const auto &[known, field] : m_fields) {
            if (known.constData() == name.constData() && known.size() == name.size())
                return field;
        }
        for (const auto &[known, field] : m_fields) {
            if (known == name)
                return field;
        }
        const TimetableField field = timetableFieldOf(name);
        m_fields.emplace_back(name, field);
        return field;
    }

    TimetableContentBuilder m_groups;
    std::vector<std::pair<QString, TimetableField>> m_fields;
};

} // namespace

bool declaresLatin1(const QString &encoding)
{
    const QString name = encoding.toUpper();
    return name == QLatin1String("ISO-8859-1") || name == QLatin1String("ISO_8859-1") || name == QLatin1String("LATIN1")
        || name == QLatin1String("LATIN-1") || name == QLatin1String("ISO8859-1");
}

TimetableContent TimetableReader::read(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFileInfo(path).isFile())
        throw UserError(QStringLiteral("No existe el archivo %1.").arg(shown));
    if (!QFileInfo(path).isReadable())
        throw UserError(QStringLiteral("No se puede leer el archivo %1.").arg(shown));

    TimetableContent content;
    content.path = path;
    // The declaration names the encoding in the first bytes; in ISO-8859-1, bytes
    // 0x80 to 0x9F are control characters a reader may take for Windows-1252 letters.
    QByteArray head; // the first bytes, until the encoding is known
    bool headSeen = false;
    bool latin1 = false;
    long long lineBreaks = 0;
    const auto countControlBytes = [&](const char *bytes, std::size_t size) {
        const byte_counts::Counts counts = byte_counts::count(bytes, size);
        if (counts.highControl > 0 && content.controlBytes == 0) {
            const char *first = std::find_if(bytes, bytes + size, byte_counts::isHighControl);
            content.firstControlByteLine
                = int(lineBreaks + byte_counts::count(bytes, std::size_t(first - bytes)).lineBreaks + 1);
        }
        content.controlBytes += int(counts.highControl);
        lineBreaks += counts.lineBreaks;
    };
    const auto seeHead = [&] {
        headSeen = true;
        content.declaredEncoding = declaredEncoding(head.left(512));
        latin1 = declaresLatin1(content.declaredEncoding);
        if (latin1)
            countControlBytes(head.constData(), std::size_t(head.size()));
        head.clear();
    };
    exchange::Options options;
    options.asFarAsItGoes = true;
    options.bytesRead = [&](const char *bytes, std::size_t size) {
        if (headSeen) {
            if (latin1)
                countControlBytes(bytes, size);
            return;
        }
        head.append(bytes, qsizetype(size));
        if (head.size() >= 512)
            seeHead();
    };
    TimetableSink sink(content);
    const exchange::Reading reading = exchange::read(path, sink, options);
    if (!headSeen)
        seeHead(); // a file shorter than the head
    if (reading.needsTree)
        throw UserError(QStringLiteral("No hay memoria suficiente para leer %1.").arg(shown));
    if (reading.readFailed)
        throw UserError(QStringLiteral("No se puede leer el archivo %1.").arg(shown));
    content.hasRoot = reading.hasBlock;
    // A declaration in UTF-16 is not in the first bytes read as one-byte text.
    if (content.declaredEncoding.isEmpty())
        content.declaredEncoding = reading.encoding;
    content.parseError = reading.parseError;
    content.parseErrorLine = reading.parseErrorLine;
    return content;
}
