#pragma once
// The streaming reader of the exchange format: SERVICIO / BLOQUE_DATOS /
// grupo_datos (seq) / record grupo_datos / dato (nombre_dato). libxml2's SAX
// parser, under the parse guard, hands each group and each dato to a sink as it
// comes; no tree of the content is built, so a reader keeps only what it needs.
//
// Every text handed on is what the tree of the same file holds (xml::Document):
// wherever only the tree can say for sure (a document type, an entity reference,
// markup inside a value, whitespace the tree would drop, xml:space), the reading
// stops and says so (Reading::needsTree), and the caller reads the tree instead.

#include "common/xml_document.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <optional>

namespace exchange {

struct Dato {
    QString name; // the nombre_dato attribute; null when absent
    QString text; // as the tree holds it, untrimmed
    int line = 0; // where its start tag ends
    // The dato's markup is <dato nombre_dato="name">text</dato>, or
    // <dato nombre_dato="name"/> without text: nothing else in its tag, only text inside.
    bool plainMarkup = false;
};

// What the reader finds, in document order. Depth 1 is a group under
// BLOQUE_DATOS, depth 2 a record in it, and so on; a dato comes with the depth
// of the group that holds it. Datos straight under BLOQUE_DATOS are not handed on.
class Sink {
public:
    virtual ~Sink() = default;
    // seq and registros are null when absent; line is where the start tag ends.
    virtual void groupStarts(int depth, const QString &seq, const QString &registros, int line) = 0;
    virtual void dato(int depth, const Dato &dato) = 0;
    virtual void groupEnds(int depth) = 0;
};

enum class Markup {
    Any,
    PlainOnly, // a dato whose markup is not plain needs the tree
};

enum class Frame {
    NotKept,
    // Also keeps what the file holds outside its root element and the academic
    // year's text: what the import takes from the Séneca file.
    Kept,
};

struct Options {
    Markup markup = Markup::Any;
    Frame frame = Frame::NotKept;
    // Reads a document as far as it goes, as the check reads a timetable document:
    // what is wrong with it comes back in Reading::parseError rather than as an
    // error, nothing is left to the tree, and a dato's text is its character data
    // and CDATA, whatever else stands in it.
    bool asFarAsItGoes = false;
    // Sees every byte of the file as it is read, before it is decoded.
    std::function<void(const char *bytes, std::size_t size)> bytesRead;
};

struct Reading {
    // The file holds what only its tree can say for sure: what the sink got is
    // not to be used, the tree is to be read instead.
    bool needsTree = false;
    bool hasBlock = false; // a BLOQUE_DATOS under SERVICIO
    QString module; // the root's modulo; null when absent
    QString fecha; // the root's fecha; null when absent
    // Whether the document names its encoding, as its tree would hold it.
    bool hasEncoding = false;
    QString encoding; // the encoding the parser read the document in; null when unknown

    // With Frame::Kept: the document as its tree would be but for the root
    // element, which stands there without its content (attributes aside).
    xml::DocumentPtr frame;
    // With Frame::Kept: the first four characters of the text of the first
    // child node of the first BLOQUE_DATOS (the whole text when shorter), when
    // the pass can be sure of it; nothing when there is no such node or only
    // the tree can tell.
    std::optional<QString> yearText;

    // With asFarAsItGoes: what was wrong with the document, in Spanish, and its
    // line (0 when unknown); empty when it is well-formed. readFailed: the file
    // could not be read to its end.
    QString parseError;
    int parseErrorLine = 0;
    bool readFailed = false;
};

// Reads the file once into the sink. Throws UserError with the guard's message
// when the file is not well-formed, in the words loading its tree would use
// (xml::Document::load). A file that is missing or unreadable, or that the pass
// cannot follow, comes back with needsTree: the tree says what is wrong with it.
Reading read(const QString &path, Sink &sink, const Options &options);

} // namespace exchange
