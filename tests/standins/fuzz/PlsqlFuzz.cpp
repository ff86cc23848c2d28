// Random text through the PL/SQL engine's compile step and, as an anonymous block, its interpreter,
// with a step budget: no crash, no leak, no endless run.

#include "standins/server/plsql/Checker.h"
#include "standins/server/plsql/Interpreter.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

class EmptyHost : public plsql::Host
{
public:
    plsql::SqlResult runSql(const std::string &, const std::vector<plsql::Value> &) override
    {
        plsql::SqlResult r;
        r.error = {942, "ORA-00942: table or view does not exist"};
        return r;
    }
    plsql::Failure transaction(const std::string &) override { return {}; }
    std::vector<std::string> tableColumns(const std::string &, const std::string &) override { return {}; }
    plsql::StoredUnit storedUnit(const std::string &, const std::string &, const std::string &) override
    {
        return {};
    }
    std::vector<std::string> storedKinds(const std::string &, const std::string &) override { return {}; }
    std::string currentSchema() override { return "FUZZ"; }
    // The budget: a statement or loop turn is one step.
    bool interrupted() override { return ++m_steps > 20000; }
    bool sleep(double) override { return true; }
    plsql::OutputBuffer &output() override { return m_output; }

private:
    uint64_t m_steps = 0;
    plsql::OutputBuffer m_output;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    EmptyHost host;
    plsql::compileUnit(text, host, nullptr);
    plsql::SessionState state;
    host.output().enabled = true;
    plsql::runBlock(host, state, text, {});
    return 0;
}
