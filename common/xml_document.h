#pragma once
// The XML layer: libxml2 under the few operations the converter needs.
//
// One reader and one writer for the exchange format, and the tree where only it
// will do:
// - exchange::read (exchange_reader.h) is the one streaming reader: it hands the
//   groups, records and datos of a file to a sink as they come, and with them
//   what lies outside the root. The export's values (ExchangeValues), the
//   import's frame and the check's Séneca export (one pass over the Séneca file
//   gives both) read through it.
// - XmlStreamWriter (xml_stream_writer.h) is the one writer: the timetable
//   document element by element, byte for byte as libxml2 would save the tree,
//   with libxml2's escaping rules from xml_escape.h.
// - xml::Document (here) builds the whole tree. It stays where only a tree can
//   answer: a file the streaming pass cannot follow for sure (a document type,
//   entity references, markup inside a value, whitespace the tree would drop, a
//   year text that is not a plain group's) is read as a tree instead, with the
//   same answers; and the frame dialog, when it is not given the run's document,
//   loads the Séneca file's tree (ExchangeDocument::load).
// (The check reads a timetable document with its own push parser,
// import/timetable_reader.cpp, because it reads broken documents as far as they go.)
//
// Every read of a school's file goes through xml_parse_guard.h, where the parse
// options are set: no network, no DTD, libxml2's limits on sizes and depth, the
// refusal of declared entities, and one Spanish message for whatever libxml2
// reports. In the tree, whitespace-only text between elements does not become
// nodes, while the text of a leaf element is kept as it is (a value of one tab
// stays a tab).

#include <QString>

#include <memory>
#include <vector>

struct _xmlDoc;
struct _xmlNode;
struct _xmlParserCtxt;

namespace xml {

using Node = _xmlNode *;

// Owners of what libxml2 allocates: a document with all its nodes, and a parser.
struct FreeDocument {
    void operator()(_xmlDoc *doc) const;
};
struct FreeParser {
    void operator()(_xmlParserCtxt *context) const;
};
using DocumentPtr = std::unique_ptr<_xmlDoc, FreeDocument>;
using ParserPtr = std::unique_ptr<_xmlParserCtxt, FreeParser>;

// A new parser for the file; throws UserError naming it when libxml2 has no
// memory for one.
ParserPtr newParser(const QString &path);

class Document {
public:
    Document(); // an empty document with an XML declaration, UTF-8

    // Parses the file. Throws UserError naming the file (and the parser's line)
    // when it cannot be read or is not well-formed XML.
    static Document load(const QString &path);

    Node root() const; // document element, or nullptr
    const QString &sourcePath() const { return m_path; }
    _xmlDoc *raw() const { return m_doc.get(); }
    // Hands the parsed document over to its new owner; this one is then empty.
    DocumentPtr release() { return std::move(m_doc); }

    // Nodes of an absolute location path of child steps, in document order; a step
    // may carry one predicate [@attr="value"]. Example:
    // /SERVICIO/BLOQUE_DATOS/grupo_datos[@seq="MATERIAS"]/grupo_datos
    std::vector<Node> select(const QString &path) const;

private:
    DocumentPtr m_doc;
    QString m_path;
};

// Element children with the given name, in document order.
std::vector<Node> childElements(Node node, const char *name);
QString name(Node node);
// Text content of the node and all its descendants.
QString text(Node node);
// The node's markup, attributes in document order and in double quotes.
QString serialised(Node node);
QString attribute(Node node, const char *name);

} // namespace xml
