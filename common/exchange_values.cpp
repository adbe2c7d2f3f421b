#include "common/exchange_values.h"

#include "common/clipper.h"
#include "common/exchange_document.h"
#include "common/exchange_reader.h"

#include <libxml/tree.h>

QString ExchangeValuesRecord::value(int position) const
{
    return clipper::AllTrim(rawValue(position));
}

namespace {

// Whether the dato's markup is <dato nombre_dato="...">text</dato>: no prefix, no
// namespace declaration, that one attribute, and one text node or nothing inside.
bool hasPlainMarkup(xml::Node dato)
{
    const xmlAttr *attr = dato->properties;
    if (dato->ns && dato->ns->prefix)
        return false;
    if (dato->nsDef || !attr || attr->next || attr->ns || !xmlStrEqual(attr->name, BAD_CAST "nombre_dato"))
        return false;
    for (const xmlNode *part = attr->children; part; part = part->next) {
        if (part->type != XML_TEXT_NODE)
            return false;
    }
    return !dato->children || (dato->children->type == XML_TEXT_NODE && !dato->children->next);
}

} // namespace

ExchangeValues ExchangeValues::fromDocument(const ExchangeDocument &document)
{
    if (const ExchangeValues *values = document.values())
        return *values;
    ExchangeValues values;
    values.m_path = document.path();
    values.m_hasEncoding = document.document().raw() && document.document().raw()->encoding;
    values.m_module = document.module();
    const auto readDatos = [](xml::Node node, ExchangeValuesRecord &record) {
        for (xml::Node dato : xml::childElements(node, "dato"))
            record.datos().push_back({xml::text(dato), xml::attribute(dato, "nombre_dato"), hasPlainMarkup(dato)});
    };
    for (xml::Node top : document.topLevelGroups()) {
        ExchangeValuesGroup &group = values.m_groups.emplace_back();
        group.seq = xml::attribute(top, "seq");
        readDatos(top, group.own);
        for (xml::Node node : xml::childElements(top, "grupo_datos"))
            readDatos(node, group.records.emplace_back());
    }
    return values;
}

ExchangeValues ExchangeValues::read(const QString &path)
{
    if (std::optional<ExchangeValues> streamed = readByStream(path))
        return std::move(*streamed);
    return fromDocument(ExchangeDocument::load(path));
}

// The values of the top-level groups and their records, as the reader hands them on.
class ExchangeValuesReader : public exchange::Sink {
public:
    explicit ExchangeValuesReader(ExchangeValues &values)
        : m_values(values)
    {
    }

    void groupStarts(int depth, const QString &seq, const QString &, int) override
    {
        if (depth == 1) {
            m_values.m_groups.emplace_back().seq = seq;
        } else if (depth == 2) {
            std::vector<ExchangeValuesRecord> &records = m_values.m_groups.back().records;
            // Records of a group have as many datos as the one before, as a rule.
            const size_t expected = records.empty() ? 0 : records.back().datos().size();
            records.emplace_back().datos().reserve(expected);
        }
    }

    void dato(int depth, const exchange::Dato &dato) override
    {
        if (depth > 2)
            return;
        ExchangeValuesGroup &group = m_values.m_groups.back();
        ExchangeValuesRecord &record = depth == 1 ? group.own : group.records.back();
        record.datos().push_back({dato.text, dato.name, dato.plainMarkup});
    }

    void groupEnds(int) override { }

private:
    ExchangeValues &m_values;
};

std::optional<ExchangeValues> ExchangeValues::readByStream(const QString &path, Markup markup)
{
    ExchangeValues values;
    ExchangeValuesReader sink(values);
    exchange::Options options;
    options.markup = markup == Markup::Needed ? exchange::Markup::PlainOnly : exchange::Markup::Any;
    const exchange::Reading reading = exchange::read(path, sink, options);
    if (reading.needsTree)
        return std::nullopt;
    values.m_path = path;
    values.m_module = reading.module;
    values.m_hasEncoding = reading.hasEncoding;
    return values;
}
