// The translations against the sources: lupdate reads the sources into a copy of each translations/*.ts, and
// every text there must be translated, none may be left from a text the sources no longer have, and each
// translation must hold the same placeholders (%1, %n) as its source text. A text added to the program fails
// here until it is translated into every language, and the failure names it.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {
/// One entry of a .ts file.
struct Entry {
    QString context;
    QString source;
    QString type;             // of its translation: empty when done, "unfinished", "vanished", "obsolete"
    QStringList translations; // the plural forms of a numerus entry, else one
};

QList<Entry> readEntries(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    QList<Entry> entries;
    QXmlStreamReader xml(&file);
    QString context;
    Entry entry;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == u"name") {
            context = xml.readElementText();
        } else if (name == u"message") {
            entry = Entry{context, {}, {}, {}};
        } else if (name == u"source") {
            entry.source = xml.readElementText();
        } else if (name == u"translation") {
            entry.type = xml.attributes().value(QStringLiteral("type")).toString();
            // Either its text, or its plural forms.
            QString text;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isCharacters())
                    text += xml.text();
                else if (xml.isStartElement() && xml.name() == u"numerusform")
                    entry.translations << xml.readElementText();
                else if (xml.isEndElement() && xml.name() == u"translation")
                    break;
            }
            if (entry.translations.isEmpty())
                entry.translations << text;
            entries << entry;
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return entries;
}

/// The placeholders of a text, sorted: %1 … %99, %L1, %n, %Ln.
QStringList placeholders(const QString& text) {
    static const QRegularExpression placeholder(QStringLiteral("%L?(?:[0-9]{1,2}|n)"));
    QStringList found;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text))
        found << match.captured();
    found.sort();
    return found;
}
} // namespace

class TestTranslationFiles : public QObject {
    Q_OBJECT
private slots:
    void everyTextTranslated_data();
    void everyTextTranslated();
};

void TestTranslationFiles::everyTextTranslated_data() {
    QTest::addColumn<QString>("language");
    for (const QString& language : QStringLiteral(PICTOSORT_LANGUAGES).split(u','))
        QTest::newRow(qPrintable(language)) << language;
}

void TestTranslationFiles::everyTextTranslated() {
    QFETCH(QString, language);
    const QString name = QStringLiteral("pictosort_%1.ts").arg(language);
    const QString committed = QStringLiteral(PICTOSORT_SOURCE_DIR "/translations/") + name;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString copy = dir.filePath(name);
    QVERIFY2(QFile::copy(committed, copy), qPrintable(committed));

    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral(PICTOSORT_LUPDATE),
                  {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                   QStringLiteral(PICTOSORT_SOURCE_DIR "/src"), QStringLiteral("-ts"), copy});
    QVERIFY(lupdate.waitForFinished(120000));
    QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0, lupdate.readAll().constData());

    QString error;
    const QList<Entry> entries = readEntries(copy, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(!entries.isEmpty());
    QStringList problems;
    for (const Entry& entry : entries) {
        const QString which = QStringLiteral("[%1] \"%2\"").arg(entry.context, entry.source);
        if (entry.type == u"unfinished") {
            problems << QStringLiteral("not translated: ") + which;
        } else if (entry.type == u"vanished" || entry.type == u"obsolete") {
            problems << QStringLiteral("no longer in the sources: ") + which;
        } else {
            for (const QString& translation : entry.translations)
                if (placeholders(translation) != placeholders(entry.source))
                    problems << QStringLiteral("placeholders differ: %1 -> \"%2\"").arg(which, translation);
        }
    }
    QVERIFY2(problems.isEmpty(),
             qPrintable(QStringLiteral("translations/%1 against the sources (update it with lupdate -locations none "
                                       "src -ts translations/%1, then translate):\n  %2")
                            .arg(name, problems.join(QStringLiteral("\n  ")))));
}

QTEST_MAIN(TestTranslationFiles)
#include "tst_translation_files.moc"
