// wheelgen: command-line front end of the wheel generator and checker.
//
//   wheelgen generate --v 10 --m 6 --t 5 [--seconds 10] [--seed 1] [--target N] [--out file]
//   wheelgen improve  --v 16 --m 6 --t 5 --out file [--from formulas.txt] [--seconds 3600] ...
//   wheelgen check <formula source file>
//   --perms "p1;p2;..." (generate/improve): generators of a symmetry group, each the images
//   of 1..V; only formulas the whole group maps onto themselves are searched.
//
// `generate` prints (or writes) the smallest formula found in the formula source format.
// `improve` writes the best formula to --out every time it improves, for long runs.
// `check` checks every formula of a file; the exit code is 1 when any fails.

#include "Checker.h"
#include "FormulaSource.h"
#include "Generator.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

namespace {

int usage()
{
    std::cerr << "usage:\n"
                 "  wheelgen generate --v V --m M --t T [--seconds S] [--seed N] [--target N] [--out FILE]\n"
                 "  wheelgen improve --v V --m M --t T --out FILE [--from FILE] [--seconds S] [--seed N] [--target N]\n"
                 "  (either mode: [--perms \"images of 1..V;...\"] searches only formulas kept by that symmetry group)\n"
                 "  wheelgen check FILE\n";
    return 2;
}

bool readFile(const std::string &path, std::string &text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// Writes next to the target first and renames, so a reader never sees half a file.
bool writeFileAtomically(const std::string &path, const std::string &text)
{
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out << text;
        if (!out.flush())
            return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

bool parseNumber(const std::string &s, double &out)
{
    char *end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0';
}

int runCheck(const std::string &path)
{
    std::string text;
    if (!readFile(path, text)) {
        std::cerr << "cannot read " << path << "\n";
        return 2;
    }
    const auto parsed = wheel::parseFormulaSource(text);
    if (!parsed.ok()) {
        std::cerr << path << ":" << parsed.errorLine << ": " << parsed.error << "\n";
        return 1;
    }
    int failures = 0;
    for (const auto &d : parsed.designs) {
        const auto report = wheel::check(d);
        bool good = report.ok();
        std::string note;
        wheel::TitleFigures f;
        if (!wheel::parseFormulaTitle(d.title, f))
            note = " (title not in the form 选V 中M保T N注)";
        else if (f.xuan != d.xuan || f.zhong != d.zhong || f.bao != d.bao
                 || f.tickets != static_cast<int>(d.rows.size())) {
            good = false;
            note = " (title does not match the figures or the row count)";
        }
        if (!good)
            ++failures;
        std::cout << (good ? "PASS " : "FAIL ") << d.title << ": " << report.summary() << note << "\n";
    }
    std::cout << parsed.designs.size() << " formula(s), " << failures << " failed\n";
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return usage();
    const std::string mode = argv[1];
    if (mode == "check") {
        if (argc != 3)
            return usage();
        return runCheck(argv[2]);
    }
    if (mode != "generate" && mode != "improve")
        return usage();

    std::map<std::string, std::string> args;
    for (int i = 2; i < argc; ++i) {
        const std::string key = argv[i];
        if (key.rfind("--", 0) != 0 || i + 1 >= argc)
            return usage();
        args[key.substr(2)] = argv[++i];
    }
    auto number = [&](const char *key, double fallback) {
        const auto it = args.find(key);
        if (it == args.end())
            return fallback;
        double v = 0;
        if (!parseNumber(it->second, v)) {
            std::cerr << "--" << key << " needs a number\n";
            std::exit(2);
        }
        return v;
    };
    wheel::GenerateOptions opt;
    opt.xuan = static_cast<int>(number("v", 0));
    opt.zhong = static_cast<int>(number("m", 0));
    opt.bao = static_cast<int>(number("t", 0));
    opt.seconds = number("seconds", mode == "improve" ? 3600 : 10);
    opt.seed = static_cast<std::uint64_t>(number("seed", 1));
    opt.targetSize = static_cast<int>(number("target", 0));
    opt.startTemperature = number("t0", opt.startTemperature);
    opt.endTemperature = number("t1", opt.endTemperature);
    opt.cooling = number("cooling", opt.cooling);
    opt.stepsPerTemperature = static_cast<int>(number("steps", 0));
    opt.tries = static_cast<int>(number("tries", 1));
    opt.candidates = static_cast<int>(number("candidates", opt.candidates));
    opt.tabuTenure = static_cast<int>(number("tenure", opt.tabuTenure));
    if (args.count("perms")) {
        // e.g. --perms "2 3 1 4 5 6 7 8 9 10;1 2 3 5 6 4 7 8 9 10": generators of a symmetry
        // group, each the images of 1..V; only formulas the group keeps are searched
        std::stringstream list(args["perms"]);
        std::string item;
        while (std::getline(list, item, ';')) {
            std::stringstream numbers(item);
            std::vector<int> perm;
            for (int x = 0; numbers >> x;) {
                perm.push_back(x - 1);
                if (numbers.peek() == ',')
                    numbers.ignore();
            }
            opt.group.push_back(perm);
        }
    }
    if (!args.count("method") && (args.count("t0") || args.count("t1")))
        opt.method = wheel::SearchMethod::Annealing; // explicit temperatures: one annealing run
    if (args.count("method"))
        opt.method = args["method"] == "weighted" ? wheel::SearchMethod::Weighted
            : args["method"] == "mixed"             ? wheel::SearchMethod::Mixed
            : args["method"] == "annealing"         ? wheel::SearchMethod::Annealing
                                                    : wheel::SearchMethod::Auto;
    const std::string out = args.count("out") ? args["out"] : std::string();
    if (mode == "improve" && out.empty())
        return usage();
    if (const auto err = wheel::generateParameterError(opt.xuan, opt.zhong, opt.bao); !err.empty()) {
        std::cerr << err << "\n";
        return 2;
    }

    if (args.count("from")) {
        // start from the smallest formula with the same figures in the given file
        std::string text;
        if (!readFile(args["from"], text)) {
            std::cerr << "cannot read " << args["from"] << "\n";
            return 2;
        }
        const auto parsed = wheel::parseFormulaSource(text);
        for (const auto &d : parsed.designs)
            if (d.xuan == opt.xuan && d.zhong == opt.zhong && d.bao == opt.bao && wheel::check(d).ok()
                && (opt.start.empty() || d.rows.size() < opt.start.size()))
                opt.start = d.rows;
        if (opt.start.empty())
            std::cerr << "no usable formula in " << args["from"] << "; starting afresh\n";
    }

    if (mode == "improve") {
        opt.onImproved = [&](const wheel::Design &d) {
            if (wheel::check(d).ok() && writeFileAtomically(out, wheel::writeFormulaSource({d})))
                std::cerr << "  " << d.rows.size() << " tickets written\n";
        };
    }
    const bool verbose = args.count("quiet") == 0;
    const auto result = wheel::generate(opt, nullptr, [&](const wheel::GenerateProgress &p) {
        if (verbose)
            std::cerr << "[" << p.elapsedSeconds << "s] best " << p.bestSize << ", working on "
                      << p.workingSize << " (" << p.uncovered << " draws missed)\n";
    });
    if (!result.error.empty()) {
        std::cerr << result.error << "\n";
        return 2;
    }
    if (!result.found) {
        std::cerr << "no formula found in the time given\n";
        return 1;
    }
    std::cerr << result.moves << " moves in " << result.seconds << " s\n";
    std::cerr << result.design.title << " found after " << result.secondsToBest << " s\n";
    const std::string text = wheel::writeFormulaSource({result.design});
    if (out.empty())
        std::cout << text;
    else if (!writeFileAtomically(out, text)) {
        std::cerr << "cannot write " << out << "\n";
        return 2;
    }
    return 0;
}
