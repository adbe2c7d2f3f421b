#pragma once
// libxml2's escaping rules, as its serialiser writes a saved tree: which ASCII
// characters become references, in an element's text and in an attribute value.
// Everything that writes exchange XML, or works out how libxml2 would have
// written it, takes them from here.

namespace xml {

enum EscapePlace : unsigned char {
    InText = 1, // &, <, > and carriage return
    InAttribute = 2, // those, and double quote, tab and line feed
};

// The reference an ASCII character is written as where it stands; null when it
// is written as it is.
constexpr const char *asciiEscape(char16_t c, EscapePlace place)
{
    switch (c) {
    case u'&':
        return "&amp;";
    case u'<':
        return "&lt;";
    case u'>':
        return "&gt;";
    case u'\r':
        return "&#13;";
    case u'"':
        return place == InAttribute ? "&quot;" : nullptr;
    case u'\t':
        return place == InAttribute ? "&#9;" : nullptr;
    case u'\n':
        return place == InAttribute ? "&#10;" : nullptr;
    default:
        return nullptr;
    }
}

} // namespace xml
