/*
 * Times the conflict-of-interest check in three cases, each beside the raw reading of the
 * candidates it compares against. Two ids are looked up first. Each figure then interleaves the
 * check with its raw statements over twice the given runs.
 */
#include "ConflictBench.h"

#include "Measure.h"
#include "Report.h"

#include "data/ConflictCheck.h"
#include "data/ReadQuery.h"

namespace {

int firstId(DatabaseConnection &connection, const char *sql)
{
    ReadQuery q(&connection);
    q.setSql(QLatin1String(sql));
    q.open();
    // An empty result set gives 0.
    return q.eof() ? 0 : int(q.integer(0));
}

} // namespace

void benchConflictCheck(DatabaseConnection &connection, Report &report, int runs)
{
    // The generator's busiest client is a firm; a person client and a case
    // with a person as the opposing party stand for the everyday saves.
    const int person = firstId(connection, "SELECT min(ID_Klijenta) FROM Klijent WHERE Naziv Is Null");
    const int caseId = firstId(connection, "SELECT min(ID_Predmeta) FROM Predmet WHERE Suprotna_strana Like '% %' "
                                           "AND Suprotna_strana Not Like '%d.o.o.%'");
    Measure::RawStatement parties(connection, QLatin1String(ConflictCheck::OpposingPartiesSql));
    Measure::RawStatement clients(connection, QLatin1String(ConflictCheck::ClientsSql));
    ConflictCheck check(&connection);
    // Each check run sets this and the report reads it afterwards, so each figure shows the row
    // count of its last check.
    qsizetype rows = 0;

    const auto figure = [&](const char *name, const std::function<void()> &work, const std::function<void()> &limit) {
        const auto [ms, limitMs] = Measure::interleaved(runs * 2, work, limit);
        report.add(QLatin1String(name), ms, limitMs, rows, "< 50 ms");
    };
    figure(
        "conflict check: a name typed", [&] { rows = check.findName(QStringLiteral("Djordjevic i sinovi")).size(); },
        [&] {
            parties.run();
            clients.run();
        });
    figure(
        "conflict check: a client saved", [&] { rows = check.forClient(person).size(); }, [&] { parties.run(); });
    figure(
        "conflict check: a case saved", [&] { rows = check.forCase(caseId).size(); }, [&] { clients.run(); });
}
