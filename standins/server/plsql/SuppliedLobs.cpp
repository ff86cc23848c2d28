#include "standins/server/plsql/SuppliedLobs.h"

namespace plsql {

bool LobLocators::call(const std::string &member, std::vector<Value> &args, Value *result, Failure *error)
{
    static const std::set<std::string> members = {"CREATETEMPORARY", "FREETEMPORARY", "ISTEMPORARY", "OPEN",
                                                  "CLOSE",           "ISOPEN"};
    if (!members.count(member) || args.empty())
        return false;
    Value &lob = args[0];
    const bool null = lob.isNull() && !lob.lob;
    if (member == "CREATETEMPORARY") {
        lob = {};
        lob.lob = m_next++;
        m_temporary.insert(lob.lob);
    } else if (member == "FREETEMPORARY") {
        // The locator stays, pointing at no LOB.
        const int locator = lob.lob;
        m_temporary.erase(locator);
        m_open.erase(locator);
        lob = {};
        lob.lob = locator;
    } else if (member == "ISTEMPORARY") {
        *result = null ? Value{} : Value::num(m_temporary.count(lob.lob) ? 1 : 0);
    } else if (member == "ISOPEN") {
        *result = null ? Value{} : Value::num(m_open.count(lob.lob) ? 1 : 0);
    } else if (null) {
        *error = {22275, "ORA-22275: invalid LOB locator specified"};
    } else if (member == "OPEN") {
        if (!lob.lob)
            lob.lob = m_next++;
        if (!m_open.insert(lob.lob).second)
            *error = {22293, "ORA-22293: LOB already opened"};
    } else if (!m_open.erase(lob.lob)) {
        *error = {22289, "ORA-22289: cannot perform CLOSE operation on an unopened file or LOB"};
    }
    return true;
}

} // namespace plsql
