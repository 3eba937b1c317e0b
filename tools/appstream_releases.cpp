// pictosort_appstream_releases CHANGELOG TEMPLATE OUTPUT VERSION
//
// Writes TEMPLATE to OUTPUT with its "<releases/>" replaced by one <release> for each entry of CHANGELOG, newest
// first as there. An entry starts with a line "## VERSION (YYYY-MM-DD)"; its paragraphs and its "- " items
// (a line indented below an item goes on with it) become the release's description. Fails, saying why, when the
// first entry is not VERSION (the project's), so the AppStream file, --version and the package never disagree.

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <cstdio>

namespace {

struct Release {
    QString version;
    QString date;
    QStringList description; // XML elements: <p>…</p>, <ul>…</ul>
};

QString inlineText(QString text) {
    // Markdown's code marks and emphasis are not AppStream's: the words stay, the marks go.
    text.remove(u'`');
    text.remove(QStringLiteral("**"));
    return text.simplified().toHtmlEscaped();
}

QList<Release> readChangelog(const QString& text, QString* error) {
    static const QRegularExpression heading(QStringLiteral("^## (\\S+) \\((\\d{4}-\\d{2}-\\d{2})\\)\\s*$"));
    QList<Release> releases;
    QString paragraph;
    QStringList items;
    bool inItem = false;
    auto endParagraph = [&] {
        if (!paragraph.trimmed().isEmpty() && !releases.isEmpty())
            releases.last().description << QStringLiteral("<p>") + inlineText(paragraph) + QStringLiteral("</p>");
        paragraph.clear();
    };
    auto endList = [&] {
        if (!items.isEmpty() && !releases.isEmpty()) {
            QString list = QStringLiteral("<ul>");
            for (const QString& item : items)
                list += QStringLiteral("<li>") + inlineText(item) + QStringLiteral("</li>");
            releases.last().description << list + QStringLiteral("</ul>");
        }
        items.clear();
        inItem = false;
    };
    int number = 0;
    for (const QString& line : text.split(u'\n')) {
        ++number;
        if (line.startsWith(QStringLiteral("## "))) {
            endParagraph();
            endList();
            const QRegularExpressionMatch match = heading.match(line);
            if (!match.hasMatch()) {
                *error = QStringLiteral("line %1: a release's heading is \"## VERSION (YYYY-MM-DD)\"").arg(number);
                return {};
            }
            releases.append({match.captured(1), match.captured(2), {}});
        } else if (releases.isEmpty() || line.startsWith(u'#')) {
            continue; // the title and what comes before the first release
        } else if (line.trimmed().isEmpty()) {
            endParagraph();
            inItem = false;
        } else if (line.startsWith(QStringLiteral("- "))) {
            endParagraph();
            items << line.mid(2);
            inItem = true;
        } else if (inItem && line.startsWith(u' ')) {
            items.last() += u' ' + line;
        } else {
            endList();
            paragraph += u' ' + line;
        }
    }
    endParagraph();
    endList();
    if (releases.isEmpty())
        *error = QStringLiteral("no release (a line \"## VERSION (YYYY-MM-DD)\")");
    for (const Release& release : releases)
        if (release.description.isEmpty())
            *error = QStringLiteral("release %1 says nothing of what changed").arg(release.version);
    return releases;
}

int fail(const QString& message) {
    std::fprintf(stderr, "pictosort_appstream_releases: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 5)
        return fail(QStringLiteral("usage: CHANGELOG TEMPLATE OUTPUT VERSION"));
    const QString changelogPath = QString::fromLocal8Bit(argv[1]);
    QFile changelog(changelogPath);
    QFile input(QString::fromLocal8Bit(argv[2]));
    if (!changelog.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(changelog.fileName() + QStringLiteral(": ") + changelog.errorString());
    if (!input.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(input.fileName() + QStringLiteral(": ") + input.errorString());

    QString error;
    const QList<Release> releases = readChangelog(QString::fromUtf8(changelog.readAll()), &error);
    if (!error.isEmpty())
        return fail(changelogPath + QStringLiteral(": ") + error);
    const QString version = QString::fromLocal8Bit(argv[4]);
    if (releases.first().version != version)
        return fail(QStringLiteral("%1: the first entry is %2, the project's version (CMakeLists.txt) is %3")
                        .arg(changelogPath, releases.first().version, version));

    QString xml = QStringLiteral("<releases>\n");
    for (const Release& release : releases) {
        xml += QStringLiteral("    <release version=\"%1\" date=\"%2\">\n      <description>\n")
                   .arg(release.version, release.date);
        for (const QString& element : release.description)
            xml += QStringLiteral("        ") + element + u'\n';
        xml += QStringLiteral("      </description>\n    </release>\n");
    }
    xml += QStringLiteral("  </releases>");

    QString text = QString::fromUtf8(input.readAll());
    if (text.count(QStringLiteral("<releases/>")) != 1)
        return fail(input.fileName() + QStringLiteral(": holds no single <releases/> to fill in"));
    text.replace(QStringLiteral("<releases/>"), xml);
    QSaveFile output(QString::fromLocal8Bit(argv[3]));
    if (!output.open(QIODevice::WriteOnly | QIODevice::Text) || output.write(text.toUtf8()) < 0 || !output.commit())
        return fail(output.fileName() + QStringLiteral(": ") + output.errorString());
    return 0;
}
