// The streaming pass: libxml2's parser with handlers that follow SERVICIO,
// BLOQUE_DATOS, the groups and their datos, and nothing else. The tree's rules for
// text are followed: a dato's text is the concatenation of its character data
// (character references resolved by the parser). Wherever the tree could hold
// something else, the pass gives up and the caller reads the tree.
//
// With the frame kept, libxml2's own tree builder gets the document's start and
// end, the root element (without its content) and every node outside it, so those
// are what the whole tree would hold.
#include "common/exchange_reader.h"

#include "common/declared_encoding.h"
#include "common/disk_io.h"
#include "common/xml_parse_guard.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace exchange {

namespace {

bool is(const xmlChar *name, const char *expected)
{
    return std::strcmp(reinterpret_cast<const char *>(name), expected) == 0;
}

// Only XML's whitespace: spaces, tabs, line feeds and carriage returns.
bool isXmlWhitespace(const xmlChar *text, int length)
{
    for (int i = 0; i < length; ++i) {
        if (text[i] != ' ' && text[i] != '\t' && text[i] != '\n' && text[i] != '\r')
            return false;
    }
    return true;
}

// The attribute with this name and no namespace, as the parser hands it over.
struct RawAttribute {
    const char *begin = nullptr; // null when absent
    const char *end = nullptr;
    // A value the parser had to rewrite ends in a NUL of its own, with "&"
    // written "&#38;", which the tree turns into "&" again.
    bool rewritten() const { return *end == '\0' && std::memchr(begin, '&', size_t(end - begin)); }
};

RawAttribute rawAttribute(int count, const xmlChar **attributes, const char *name)
{
    for (int i = 0; i < count; ++i) {
        const xmlChar **attr = attributes + 5 * i;
        if (!attr[1] && !attr[2] && is(attr[0], name))
            return {reinterpret_cast<const char *>(attr[3]), reinterpret_cast<const char *>(attr[4])};
    }
    return {};
}

// The attribute's value as the tree holds it; null when absent.
QString text(const RawAttribute &attribute)
{
    if (!attribute.begin)
        return QString();
    QString value = QString::fromUtf8(attribute.begin, attribute.end - attribute.begin);
    if (attribute.rewritten())
        value.replace(QLatin1String("&#38;"), QLatin1String("&"));
    return value;
}

// Texts repeat from record to record (a name, a course, "1"): the one last made
// at the same position is shared when its bytes are the same.
class SharedTexts {
public:
    template <typename Make> QString of(int position, std::string_view bytes, Make make)
    {
        if (size_t(position) >= m_last.size())
            m_last.resize(size_t(position) + 1);
        Last &last = m_last[size_t(position)];
        if (!last.known || bytes != last.bytes) {
            last.known = true;
            last.bytes.assign(bytes);
            last.text = make();
        }
        return last.text;
    }

private:
    struct Last {
        bool known = false;
        std::string bytes;
        QString text;
    };
    std::vector<Last> m_last;
};

// The text of the first child node of BLOQUE_DATOS, followed as the tree would
// hold it, as far as the pass can be sure: a grupo_datos whose content is datos
// and records of datos, with nothing but whitespace the tree drops between them.
class FirstChild {
public:
    enum class State { Waiting, InGroup, Known, Unsure, None };

    State state = State::Waiting;
    QString text;

    void unsure() { settle(State::Unsure); }
    void take(const QString &datoText)
    {
        if (state != State::InGroup)
            return;
        text += datoText;
        if (text.size() >= 4)
            settle(State::Known);
    }
    void settle(State final)
    {
        if (state == State::Waiting || state == State::InGroup)
            state = final;
    }
};

class Reader {
public:
    Reader(xmlParserCtxtPtr context, Sink &sink, const Options &options)
        : m_context(context)
        , m_sink(sink)
        , m_plainOnly(options.markup == Markup::PlainOnly)
        , m_keepFrame(options.frame == Frame::Kept)
        , m_asFarAsItGoes(options.asFarAsItGoes)
    {
    }

    static void install(xmlSAXHandler &handler)
    {
        std::memset(&handler, 0, sizeof handler);
        handler.initialized = XML_SAX2_MAGIC;
        handler.startElementNs = &Reader::startElement;
        handler.endElementNs = &Reader::endElement;
        // A handler for whitespace of its own makes the parser ask, before each run
        // of text, whether the tree would drop it, with its position just past the
        // run. Without a tree being built for the content the parser never drops a
        // run itself: which whitespace the tree would drop is decided in characters().
        handler.characters = &Reader::characters;
        handler.ignorableWhitespace = &Reader::whitespace;
        handler.cdataBlock = &Reader::cdata;
        handler.comment = &Reader::comment;
        handler.processingInstruction = &Reader::instruction;
        handler.reference = &Reader::reference;
        handler.internalSubset = &Reader::subset;
        handler.externalSubset = &Reader::subset;
        handler.startDocument = &Reader::startDocument;
        handler.endDocument = &Reader::endDocument;
    }

    Reading reading;

    // Only the tree can say what the file holds here. Read as far as it goes, the
    // pass takes what it can and goes on.
    void giveUp()
    {
        if (m_asFarAsItGoes)
            return;
        reading.needsTree = true;
        xmlStopParser(m_context);
    }

private:
    enum class Role { Ignored, Root, Block, Group, Dato };

    struct Open {
        Role role;
        int datos = 0; // datos of a group so far
        bool hasChild = false; // a child node began in it
    };

    static Reader &of(void *context)
    {
        return *static_cast<Reader *>(static_cast<xmlParserCtxtPtr>(context)->_private);
    }

    bool inDato() const { return !m_open.empty() && m_open.back().role == Role::Dato; }
    int line() const { return xmlSAX2GetLineNumber(m_context); }
    // Inside the first BLOQUE_DATOS, below its first child: where the year's text is followed.
    bool inFirstChild() const { return m_firstBlockDepth > 0 && int(m_open.size()) > m_firstBlockDepth; }

    void markChild()
    {
        if (!m_open.empty())
            m_open.back().hasChild = true;
    }

    // The tree keeps text outside the datos too, and holds it to its limit.
    void countTextLetGo(int length)
    {
        m_textLetGo += length;
        if (m_textLetGo > xml::ParseGuard::kLongestValue)
            xml::ParseGuard::refuseValueTooLong(m_context);
    }

    // Text and nodes other than elements: where the year's text is followed, only
    // whitespace the tree drops leaves it sure.
    void otherNodeInBlock(bool droppedWhitespace)
    {
        if (m_first.state == FirstChild::State::Waiting && int(m_open.size()) == m_firstBlockDepth) {
            if (!droppedWhitespace)
                m_first.unsure();
        } else if (m_first.state == FirstChild::State::InGroup && inFirstChild() && !droppedWhitespace) {
            m_first.unsure();
        }
    }

    static void startDocument(void *context)
    {
        Reader &reader = of(context);
        if (reader.m_keepFrame)
            xmlSAX2StartDocument(context);
        // The tree takes the encoding its document names when the document starts,
        // or else the one of the input when it ends.
        reader.reading.hasEncoding = reader.m_context->encoding != nullptr;
    }

    static void endDocument(void *context)
    {
        Reader &reader = of(context);
        if (reader.m_keepFrame)
            xmlSAX2EndDocument(context);
        const xmlParserCtxtPtr c = reader.m_context;
        if (c->encoding || (c->inputTab && c->inputNr > 0 && c->inputTab[0] && c->inputTab[0]->encoding))
            reader.reading.hasEncoding = true;
    }

    static void startElement(void *context, const xmlChar *localname, const xmlChar *prefix, const xmlChar *uri,
        int namespaceCount, const xmlChar **namespaces, int attributeCount, int defaulted, const xmlChar **attributes)
    {
        Reader &reader = of(context);
        if (reader.reading.needsTree)
            return;
        reader.m_textLetGo = 0;
        // Markup inside a value, defaulted attributes and xml:space all change what
        // the tree holds in ways only the tree knows.
        if (reader.inDato()) {
            reader.giveUp();
            reader.m_open.push_back({Role::Ignored}); // read as far as it goes: its text is not the value's
            return;
        }
        bool spaceDeclared = false;
        for (int i = 0; i < attributeCount; ++i) {
            const xmlChar **attr = attributes + 5 * i;
            spaceDeclared = spaceDeclared || (attr[1] && is(attr[1], "xml") && is(attr[0], "space"));
        }
        if (defaulted > 0 || spaceDeclared) {
            reader.giveUp();
            if (reader.reading.needsTree)
                return;
        }
        const Role parent = reader.m_open.empty() ? Role::Ignored : reader.m_open.back().role;
        const int depth = int(reader.m_open.size());
        reader.markChild();
        Role role = Role::Ignored;
        if (reader.m_open.empty()) {
            if (reader.m_keepFrame) {
                xmlSAX2StartElementNs(
                    context, localname, prefix, uri, namespaceCount, namespaces, attributeCount, defaulted, attributes);
            }
            role = is(localname, "SERVICIO") ? Role::Root : Role::Ignored;
            if (role == Role::Root) {
                reader.reading.module = text(rawAttribute(attributeCount, attributes, "modulo"));
                reader.reading.fecha = text(rawAttribute(attributeCount, attributes, "fecha"));
            }
        } else if (parent == Role::Root && is(localname, "BLOQUE_DATOS")) {
            role = Role::Block;
            if (!reader.reading.hasBlock)
                reader.m_firstBlockDepth = depth + 1;
            reader.reading.hasBlock = true;
        } else if ((parent == Role::Block || parent == Role::Group) && is(localname, "grupo_datos")) {
            role = Role::Group;
            if (depth == reader.m_firstBlockDepth && reader.m_first.state == FirstChild::State::Waiting)
                reader.m_first.state = FirstChild::State::InGroup;
            ++reader.m_groupDepth;
            reader.m_sink.groupStarts(reader.m_groupDepth, text(rawAttribute(attributeCount, attributes, "seq")),
                text(rawAttribute(attributeCount, attributes, "registros")), reader.line());
        } else if (parent == Role::Group && is(localname, "dato")) {
            role = Role::Dato;
            const bool plain = !prefix && namespaceCount == 0 && attributeCount == 1 && !attributes[1]
                && is(attributes[0], "nombre_dato");
            if (reader.m_plainOnly && !plain) {
                reader.giveUp();
                if (reader.reading.needsTree)
                    return;
            }
            Open &group = reader.m_open.back();
            reader.m_dato.name = reader.datoName(attributeCount, attributes, group.datos);
            reader.m_dato.plainMarkup = plain;
            reader.m_dato.line = reader.line();
            reader.m_datoPosition = group.datos++;
            reader.m_text.resize(0); // keeps its capacity
        }
        if (role == Role::Ignored && reader.inFirstChild())
            reader.m_first.unsure(); // an element whose text the pass does not follow
        else if (role == Role::Ignored && depth == reader.m_firstBlockDepth)
            reader.m_first.unsure();
        reader.m_open.push_back({role});
    }

    static void endElement(void *context, const xmlChar *localname, const xmlChar *prefix, const xmlChar *uri)
    {
        Reader &reader = of(context);
        if (reader.reading.needsTree || reader.m_open.empty())
            return;
        reader.m_textLetGo = 0;
        const Role role = reader.m_open.back().role;
        if (role == Role::Dato) {
            reader.m_dato.text = reader.datoText();
            reader.m_sink.dato(reader.m_groupDepth, reader.m_dato);
            if (reader.inFirstChild())
                reader.m_first.take(reader.m_dato.text);
        }
        reader.m_open.pop_back();
        const int depth = int(reader.m_open.size());
        if (role == Role::Group) {
            reader.m_sink.groupEnds(reader.m_groupDepth--);
            if (depth == reader.m_firstBlockDepth)
                reader.m_first.settle(FirstChild::State::Known);
        } else if (role == Role::Block && depth + 1 == reader.m_firstBlockDepth) {
            reader.m_first.settle(FirstChild::State::None);
            reader.m_firstBlockDepth = -1;
        }
        if (reader.m_open.empty() && reader.m_keepFrame)
            xmlSAX2EndElementNs(context, localname, prefix, uri);
    }

    static void characters(void *context, const xmlChar *text, int length)
    {
        Reader &reader = of(context);
        if (reader.reading.needsTree || reader.m_open.empty())
            return;
        const xmlParserInputPtr input = reader.m_context->input;
        if (!reader.inDato()) {
            if (reader.m_asFarAsItGoes)
                return;
            reader.countTextLetGo(length);
            // Whitespace between two tags is no node of the tree, unless it is all
            // an element holds (the parser stands on its end tag). Whitespace from
            // a character reference (the parser stands just past its ";") is text.
            const bool betweenTags = input && input->cur && input->cur > input->base && input->cur[0] == '<'
                && input->cur[-1] != ';' && (reader.m_open.back().hasChild || input->cur[1] != '/');
            reader.otherNodeInBlock(betweenTags && isXmlWhitespace(text, length));
            return;
        }
        // The tree drops whitespace that opens a value when a carriage return
        // follows it (the parser's position is then on it); such a value is left
        // to the tree.
        if (!reader.m_asFarAsItGoes && reader.m_text.isEmpty() && isXmlWhitespace(text, length) && input && input->cur
            && *input->cur == '\r') {
            reader.giveUp();
            return;
        }
        if (reader.m_text.size() + length > xml::ParseGuard::kLongestValue) {
            xml::ParseGuard::refuseValueTooLong(reader.m_context);
            return;
        }
        reader.m_text.append(reinterpret_cast<const char *>(text), length);
    }

    static void whitespace(void *context, const xmlChar *text, int length) { characters(context, text, length); }

    static void cdata(void *context, const xmlChar *value, int length)
    {
        Reader &reader = of(context);
        if (reader.inDato() && reader.m_asFarAsItGoes) {
            characters(context, value, length);
            return;
        }
        if (reader.inDato()) {
            reader.giveUp();
            return;
        }
        if (!reader.m_open.empty() && !reader.m_asFarAsItGoes) {
            reader.countTextLetGo(length);
            reader.otherNodeInBlock(false);
        }
    }

    // Comments and instructions are nodes of the tree: around the root they are
    // the frame's, inside a value only the tree can say what they do to its text.
    void wholeNode(const std::function<void()> &build)
    {
        if (reading.needsTree)
            return;
        if (m_open.empty()) {
            if (m_keepFrame)
                build();
            return;
        }
        if (inDato()) {
            giveUp();
            return;
        }
        markChild();
        otherNodeInBlock(false);
    }

    static void comment(void *context, const xmlChar *value)
    {
        of(context).wholeNode([&] { xmlSAX2Comment(context, value); });
    }

    static void instruction(void *context, const xmlChar *target, const xmlChar *data)
    {
        of(context).wholeNode([&] { xmlSAX2ProcessingInstruction(context, target, data); });
    }

    static void reference(void *context, const xmlChar *) { of(context).giveUp(); }

    static void subset(void *context, const xmlChar *, const xmlChar *, const xmlChar *) { of(context).giveUp(); }

    // Names repeat from record to record: the one at the same position is shared.
    QString datoName(int count, const xmlChar **attributes, int position)
    {
        const RawAttribute attribute = rawAttribute(count, attributes, "nombre_dato");
        if (!attribute.begin || attribute.rewritten())
            return text(attribute);
        return m_names.of(position, std::string_view(attribute.begin, size_t(attribute.end - attribute.begin)),
            [&] { return text(attribute); });
    }

    QString datoText()
    {
        return m_texts.of(m_datoPosition, std::string_view(m_text.constData(), size_t(m_text.size())),
            [&] { return QString::fromUtf8(m_text); });
    }

    xmlParserCtxtPtr m_context;
    Sink &m_sink;
    bool m_plainOnly;
    bool m_keepFrame;
    bool m_asFarAsItGoes;
    std::vector<Open> m_open;
    int m_groupDepth = 0;
    Dato m_dato;
    int m_datoPosition = 0;
    QByteArray m_text;
    long long m_textLetGo = 0; // characters of the text outside datos, since the last tag
    SharedTexts m_names;
    SharedTexts m_texts;
    int m_firstBlockDepth = -1; // elements open inside the first BLOQUE_DATOS, while it is open
    FirstChild m_first;

public:
    std::optional<QString> yearText() const
    {
        return m_first.state == FirstChild::State::Known ? std::optional<QString>(m_first.text.left(4)) : std::nullopt;
    }
};

} // namespace

namespace {

// The file as the parser reads it, for a reader that sees its bytes.
struct ObservedFile {
    QFile file;
    const std::function<void(const char *, std::size_t)> *observer = nullptr;
    bool failed = false;

    static int read(void *context, char *buffer, int length)
    {
        auto *input = static_cast<ObservedFile *>(context);
        const qint64 got = input->file.read(buffer, length);
        if (got < 0) {
            input->failed = true;
            return -1;
        }
        if (got > 0)
            (*input->observer)(buffer, std::size_t(got));
        return int(got);
    }
    static int close(void *) { return 0; }
};

} // namespace

Reading read(const QString &path, Sink &sink, const Options &options)
{
    Reading tree;
    tree.needsTree = true;
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return tree;
    if (!options.asFarAsItGoes)
        xml::refuseMisdeclaredEncoding(path);
    ObservedFile observed;
    xml::ParserPtr parser;
    if (options.bytesRead) {
        observed.file.setFileName(path);
        observed.observer = &options.bytesRead;
        if (!observed.file.open(QIODevice::ReadOnly))
            return tree;
        parser.reset(xmlCreateIOParserCtxt(
            nullptr, nullptr, ObservedFile::read, ObservedFile::close, &observed, XML_CHAR_ENCODING_NONE));
    } else {
        parser.reset(xmlCreateFileParserCtxt(disk::pathForLibxml2(path).constData()));
    }
    if (!parser)
        return tree;
    xmlParserCtxtPtr context = parser.get();
    xmlSAXHandler handler;
    Reader::install(handler);
    Reader reader(context, sink, options);
    // The parser frees the handler it came with, never ours: it is put back first.
    const auto giveBackHandler = qScopeGuard([context, own = context->sax] { context->sax = own; });
    context->sax = &handler;
    context->_private = &reader;
    xmlCtxtUseOptions(context, xml::streamParseOptions());
    {
        const xml::ParseGuard guard(context, path);
        xmlParseDocument(context);
        xml::DocumentPtr document(std::exchange(context->myDoc, nullptr));
        Reading &reading = reader.reading;
        if (context->encoding)
            reading.encoding = QString::fromLatin1(reinterpret_cast<const char *>(context->encoding));
        if (options.asFarAsItGoes) {
            reading.readFailed = observed.failed;
            if (guard.failed()) {
                reading.parseError = guard.reason();
                reading.parseErrorLine = guard.line();
            } else if (!context->wellFormed) {
                reading.parseError = QStringLiteral("su marcado XML no es correcto");
            }
            return std::move(reading);
        }
        // A file the tree would refuse too is refused here, without a second parse.
        if (guard.failed() && !reading.needsTree)
            guard.throwError();
        if (!context->wellFormed || !reading.hasBlock)
            reading.needsTree = true;
        if (options.frame == Frame::Kept && !reading.needsTree) {
            reading.frame = std::move(document);
            reading.yearText = reader.yearText();
        }
    }
    return std::move(reader.reading);
}

} // namespace exchange
