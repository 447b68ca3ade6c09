/*
 * Serializes a page through QDataStream: the paper size, an item count, then every field of each
 * item in one fixed order. operator>> reads them back in exactly that order, so the two must
 * change together.
 */
#include "report/ReportPage.h"

#include <QDataStream>

namespace report {

namespace {

void write(QDataStream& out, const FontSpec& font)
{
    out << font.family << font.pointSize << font.bold << font.italic << font.color;
}

void read(QDataStream& in, FontSpec& font)
{
    in >> font.family >> font.pointSize >> font.bold >> font.italic >> font.color;
}

} // namespace

QDataStream& operator<<(QDataStream& out, const ReportPage& page)
{
    out << page.paperMm << quint32(page.items.size());
    for (const PageItem& item : page.items) {
        // Enums go as quint8 and the pen as qint32, so their width in the stream is fixed.
        out << quint8(item.kind) << item.rect << item.line << item.fill << qint32(item.penPx) << item.text;
        write(out, item.font);
        out << quint8(item.align) << item.truncates << item.textRect << item.picture.size << item.picture.picture << item.image;
    }
    return out;
}

QDataStream& operator>>(QDataStream& in, ReportPage& page)
{
    quint32 count = 0;
    in >> page.paperMm >> count;
    page.items.clear();
    // Stops at the first failed read, so a large count on truncated data adds no empty items.
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        PageItem item;
        quint8 kind = 0;
        quint8 align = 0;
        qint32 pen = 0;
        in >> kind >> item.rect >> item.line >> item.fill >> pen >> item.text;
        read(in, item.font);
        in >> align >> item.truncates >> item.textRect >> item.picture.size >> item.picture.picture >> item.image;
        // An out-of-range kind or alignment marks the stream corrupt before any cast; items
        // already read stay in the page.
        if (kind > quint8(PageItem::Kind::Image) || align > quint8(TextAlign::Right)) {
            in.setStatus(QDataStream::ReadCorruptData);
            break;
        }
        item.kind = PageItem::Kind(kind);
        item.align = TextAlign(align);
        item.penPx = pen;
        page.items.push_back(item);
    }
    return in;
}

} // namespace report
