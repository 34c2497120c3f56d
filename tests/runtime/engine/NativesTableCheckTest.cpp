#include "tools/natives/NativesTableCheck.h"
#include <gtest/gtest.h>

using namespace NativesTable;

TEST (NativesTableCheck, InconsistentTablesAreRejectedWithAReason)
{
    const Row engineRow { "ombrix/core/OmbrixSystem", "Log", "(Ljava/lang/String;)V", "JavaEngine_LogFromJava", 0, STATIC };
    const Row first { "ombrix/core/OmbrixKnob", "SetKnobParams", "(FF)V", "OmbrixKnob_SetKnobParams", 1, STUB };
    const Row second { "ombrix/core/OmbrixKnob", "SetDialRingSkin", "(Ljava/lang/String;)V", "OmbrixKnob_SetDialRingSkin", 2, STUB };
    const Row alias { "ombrix/core/OmbrixKnob", "_SetRingSkin", "(Ljava/lang/String;)V", "OmbrixKnob_SetDialRingSkin", 2, STUB };

    std::vector<Operation> operations;
    std::string error;
    const std::vector<Row> table { engineRow, second, first, alias };
    ASSERT_TRUE (CheckTable (table, operations, error)) << error;
    ASSERT_EQ (operations.size(), 2u);
    EXPECT_EQ (operations[0].row->symbol, "OmbrixKnob_SetKnobParams");   // in slot order
    EXPECT_EQ (operations[1].params[0].jni, "jstring");
    EXPECT_EQ (operations[1].params[0].java, "java.lang.String");

    struct Case
    {
        std::vector<Row> rows;
        const char* reason;
    };
    Row aliasWithOtherSignature = alias;
    aliasWithOtherSignature.signature = "(Ljava/lang/Object;)V";
    Row gap = second;
    gap.slot = 3;
    Row sameSlot = second;
    sameSlot.slot = 1;
    Row malformed = second;
    malformed.signature = "(Lombrix/core/Broken)V";
    Row engineWithSlot = engineRow;
    engineWithSlot.slot = 3;
    Row twice = first;
    const Case cases[] = {
        { { first, second, aliasWithOtherSignature }, "rows of symbol OmbrixKnob_SetDialRingSkin disagree" },
        { { first, gap }, "missing 2" },
        { { first, sameSlot }, "slot 1 used by" },
        { { first, malformed }, "malformed signature" },
        { { first, engineWithSlot }, "slot of JavaEngine_LogFromJava" },
        { { first, second, twice }, "Java method registered twice" },
    };
    for (auto& c : cases)
    {
        operations.clear();
        error.clear();
        EXPECT_FALSE (CheckTable (c.rows, operations, error)) << c.reason;
        EXPECT_NE (error.find (c.reason), std::string::npos) << error;
    }
}

TEST (NativesTableCheck, SignaturesMapToJniAndJavaTypes)
{
    std::vector<Type> params;
    Type result;
    ASSERT_TRUE (ParseSignature ("(JLombrix/core/Jack$JackType;[I[Ljava/lang/String;Z)[B", params, result));
    ASSERT_EQ (params.size(), 5u);
    EXPECT_EQ (params[0].jni, "jlong");
    EXPECT_EQ (params[1].jni, "jobject");
    EXPECT_EQ (params[1].java, "ombrix.core.Jack.JackType");
    EXPECT_EQ (params[2].jni, "jintArray");
    EXPECT_EQ (params[2].java, "int[]");
    EXPECT_EQ (params[3].jni, "jobjectArray");
    EXPECT_EQ (params[3].java, "java.lang.String[]");
    EXPECT_EQ (params[4].jni, "jboolean");
    EXPECT_EQ (result.jni, "jbyteArray");

    params.clear();
    EXPECT_FALSE (ParseSignature ("(I", params, result));
    params.clear();
    EXPECT_FALSE (ParseSignature ("()VV", params, result));
    params.clear();
    EXPECT_FALSE (ParseSignature ("(Q)V", params, result));
}
