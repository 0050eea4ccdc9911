// makedb: builds the encrypted formula database from the plain-text formula source.
//
//   makedb --config <Config.ini> [--config-template <file>] --source <formulas.txt> --out <lottery.mdb>
//       Copies the template to --config when that file is missing, reads the database
//       password from it and creates --out with every formula of the source. An
//       existing database is never touched.
//   makedb scramble --key <key> [--start <0..255>] <text>
//       Prints text in the scrambled form that Config.ini keeps passwords in.

#include "ADOHelper.h"
#include "FormulaSource.h"
#include "IniFile.h"
#include "Schema.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "makedb: %s\n", qPrintable(message));
    return 1;
}

QString option(const QStringList &args, const QString &name)
{
    const auto i = args.indexOf(name);
    return (i >= 0 && i + 1 < args.size()) ? args.at(i + 1) : QString();
}

int scramble(const QStringList &args)
{
    const QString key = option(args, QStringLiteral("--key"));
    const QString start = option(args, QStringLiteral("--start"));
    if (key.isEmpty() || args.size() < 2)
        return fail(QStringLiteral("usage: makedb scramble --key <key> [--start <0..255>] <text>"));
    bool ok = true;
    const int startValue = start.isEmpty() ? 0x5A : start.toInt(&ok);
    if (!ok || startValue < 0 || startValue > 255)
        return fail(QStringLiteral("--start must be 0..255"));
    std::printf("%s\n", qPrintable(ADOHelper::EncryptString(args.last(), key, startValue)));
    return 0;
}

int build(const QStringList &args)
{
    const QString config = option(args, QStringLiteral("--config"));
    const QString templ = option(args, QStringLiteral("--config-template"));
    const QString source = option(args, QStringLiteral("--source"));
    const QString out = option(args, QStringLiteral("--out"));
    if (config.isEmpty() || source.isEmpty() || out.isEmpty())
        return fail(QStringLiteral("usage: makedb --config <Config.ini> [--config-template <file>] --source <formulas.txt> --out <lottery.mdb>"));

    if (!QFileInfo::exists(config)) {
        if (templ.isEmpty() || !QFile::copy(templ, config))
            return fail(QStringLiteral("cannot write %1").arg(config));
        QFile(config).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    if (QFileInfo::exists(out)) {
        std::printf("makedb: %s exists, left unchanged\n", qPrintable(out));
        return 0;
    }

    const IniFile settings(config);
    const QString scrambled = settings.read(QStringLiteral("access"), QStringLiteral("Password"));
    const QString key = settings.read(QStringLiteral("security"), QStringLiteral("PasswordKey"));
    if (scrambled.isEmpty() || key.isEmpty())
        return fail(QStringLiteral("%1 holds no database password").arg(config));
    const QString password = ADOHelper::DecryptString(scrambled, key);
    if (password.isEmpty())
        return fail(QStringLiteral("the database password in %1 cannot be read").arg(config));

    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(source, file.errorString()));
    const QByteArray text = file.readAll();
    const wheel::ParseResult parsed = wheel::parseFormulaSource(std::string_view(text.constData(), size_t(text.size())));
    if (!parsed.ok())
        return fail(QStringLiteral("%1:%2: %3").arg(source).arg(parsed.errorLine).arg(QString::fromStdString(parsed.error)));

    QString error;
    const bool ok = Schema::CreateDatabase(out, password, [&](Session &s) {
        // The list shows the newest formula first: storing the file's formulas in
        // reverse makes the list read in the file's order.
        for (auto it = parsed.designs.rbegin(); it != parsed.designs.rend(); ++it) {
            const wheel::Design &d = *it;
            s.Exec({QStringLiteral("insert into tb_MathTitle (title, xuan, zhong, bao, zhu) values (?, ?, ?, ?, ?)"),
                    {QString::fromStdString(d.title), d.xuan, d.zhong, d.bao, int(d.rows.size())}});
            const qint64 id = s.MaxID(QStringLiteral("tb_MathTitle"), QStringLiteral("id"));
            int zhu = 0;
            for (const auto &r : d.rows)
                s.Exec({QStringLiteral("insert into tb_MathContent (TitleID, zhu, red1, red2, red3, red4, red5, red6)"
                                       " values (?, ?, ?, ?, ?, ?, ?, ?)"),
                        {id, ++zhu, r[0], r[1], r[2], r[3], r[4], r[5]}});
        }
    }, &error);
    if (!ok)
        return fail(error);
    std::printf("makedb: wrote %s with %d formulas\n", qPrintable(out), int(parsed.designs.size()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    if (!args.isEmpty() && args.first() == QStringLiteral("scramble"))
        return scramble(args);
    return build(args);
}
