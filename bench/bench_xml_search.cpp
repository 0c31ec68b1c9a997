// The search of a service reply whose root element holds 16,000 attributes
// (about 220 KB) before the one field sought, a child element: every
// attribute is looked at once. Only the search is timed, not the parse.

#include "xml/xml_search.h"

#include <QDomDocument>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int kAttributes = 16000;

QDomDocument ManyAttributes()
{
    QByteArray reply = "<reponse";
    for (int i = 0; i < kAttributes; ++i)
        reply += " a" + QByteArray::number(i) + "=\"v" + QByteArray::number(i) + '"';
    reply += "><serveur>sftp12</serveur></reponse>";
    QDomDocument document;
    if (!talvo::ParseReply(document, reply))
        std::abort();
    return document;
}

void FindAfterManyAttributes(benchmark::State &state)
{
    const QDomDocument document = ManyAttributes();
    for (auto _ : state) {
        const QDomNode found = talvo::FindXmlNode(document, QStringLiteral("SERVEUR"));
        if (found.isNull())
            std::abort();
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kAttributes);
}

BENCHMARK(FindAfterManyAttributes)->Unit(benchmark::kMillisecond);

} // namespace
