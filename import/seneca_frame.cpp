// The frame comes from the one streaming pass over the Séneca file, which keeps
// the nodes outside the root as libxml2's tree builder makes them and follows the
// text of the first child of BLOQUE_DATOS. A file whose year text only the tree
// can tell (text, comments or other elements first, entities, a document type) is
// read as a tree instead, which holds both for sure.
#include "import/seneca_frame.h"

#include "common/exchange_reader.h"
#include "common/user_error.h"
#include "common/xml_document.h"

#include <QDir>

#include <libxml/tree.h>

#include <cstring>
#include <utility>

namespace {

bool named(const xmlChar *name, const char *expected)
{
    return name && std::strcmp(reinterpret_cast<const char *>(name), expected) == 0;
}

[[noreturn]] void throwNoBlock(const QString &file)
{
    throw UserError(QStringLiteral(
        "El archivo %1 no es un documento de Séneca: le falta el elemento BLOQUE_DATOS dentro de SERVICIO.")
                        .arg(file));
}

[[noreturn]] void throwNoYear(const QString &file)
{
    throw UserError(QStringLiteral("El archivo %1 no tiene datos dentro de BLOQUE_DATOS, así que no indica el curso "
                                   "académico. Elija el archivo de Séneca que se usó en la exportación.")
                        .arg(file));
}

// Only where the root stood matters in the frame.
void emptyRoot(xmlDocPtr doc)
{
    if (xmlNodePtr root = doc ? xmlDocGetRootElement(doc) : nullptr) {
        xmlFreeNodeList(root->children);
        root->children = nullptr;
        root->last = nullptr;
    }
}

class NoValues : public exchange::Sink {
public:
    void groupStarts(int, const QString &, const QString &, int) override { }
    void dato(int, const exchange::Dato &) override { }
    void groupEnds(int) override { }
};

} // namespace

SenecaFrame SenecaFrame::read(const QString &path)
{
    NoValues none;
    exchange::Options options;
    options.frame = exchange::Frame::Kept;
    exchange::Reading reading = exchange::read(path, none, options);
    if (std::optional<SenecaFrame> frame = fromReading(reading))
        return std::move(*frame);
    return fromTree(xml::Document::load(path));
}

std::optional<SenecaFrame> SenecaFrame::fromReading(exchange::Reading &reading)
{
    if (reading.needsTree || !reading.frame || !reading.yearText)
        return std::nullopt;
    emptyRoot(reading.frame.get());
    return SenecaFrame(std::move(reading.frame), *reading.yearText);
}

QString SenecaFrame::yearOfTree(const xml::Document &tree)
{
    const QString file = QDir::toNativeSeparators(tree.sourcePath());
    const xmlNodePtr root = tree.root();
    xmlNodePtr block = nullptr;
    if (root && named(root->name, "SERVICIO")) {
        for (xmlNodePtr child = root->children; child && !block; child = child->next) {
            if (child->type == XML_ELEMENT_NODE && named(child->name, "BLOQUE_DATOS"))
                block = child;
        }
    }
    if (!block)
        throwNoBlock(file);
    xmlNodePtr first = block->children;
    while (first && xmlIsBlankNode(first))
        first = first->next;
    if (!first)
        throwNoYear(file);
    return xml::text(first).left(4);
}

SenecaFrame SenecaFrame::fromTree(xml::Document tree)
{
    QString year = yearOfTree(tree);
    xml::DocumentPtr doc = tree.release();
    emptyRoot(doc.get());
    return SenecaFrame(std::move(doc), std::move(year));
}

SenecaFrame::SenecaFrame(xml::DocumentPtr doc, QString year)
    : m_doc(std::move(doc))
    , m_year(std::move(year))
{
}

_xmlNode *SenecaFrame::rootPlaceholder() const
{
    return m_doc ? xmlDocGetRootElement(m_doc.get()) : nullptr;
}
