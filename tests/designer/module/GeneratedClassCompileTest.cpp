/*
 * Generates Java classes from modules of many shapes and has the real javac compile them against
 * the built SDK. The first test writes eighteen variants as source files, compiles them together
 * in one run and looks for a class file for each. The second damages a generated class on purpose
 * and expects javac to refuse it, which shows that the first test can fail. Both check that the
 * compiler ran to its end before they look at its exit code.
 */
#include "ModuleTestFixture.h"
#include "designer/controls/ControlFactory.h"
#include "designer/controls/CEditableControl.h"
#include "designer/controls/CEditableContinuousControl.h"
#include "designer/controls/CEditableCurve.h"
#include "designer/controls/CEditableLine.h"

using namespace ModuleTests;

namespace
{
// A run that never started leaves ran false and exitCode at -1, so a missing JDK or SDK cannot
// pass for a successful compilation.
struct TCompileResult
{
    bool ran = false;
    int exitCode = -1;
    juce::String output;
};

// javac of the JDK the build uses, against our SDK, with a time limit.
TCompileResult Javac (const juce::Array<juce::File>& sources, const juce::File& outputFolder)
{
    const juce::File javac (juce::String (TRELLANE_TEST_JDK_HOME) + "/bin/javac");
    const auto sdk = TestSupport::GetBuiltCommonData().getChildFile ("Ombrix/ombrix.jar");
    // The sources hold characters beyond ASCII, so the encoding is given and not left to the
    // machine's locale. The release option fixes language and class library at 17 whatever the
    // JDK's own version, and with lint off the output is mostly errors.
    juce::StringArray command { javac.getFullPathName(), "-encoding", "UTF-8", "--release", "17",
                                "-Xlint:none", "-cp", sdk.getFullPathName(), "-d", outputFolder.getFullPathName() };
    for (auto& s : sources)
        command.add (s.getFullPathName());

    TCompileResult result;
    juce::ChildProcess process;
    if (! sdk.existsAsFile() || ! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return result;
    // The output is read before the wait: javac would block on a full pipe if a long list of
    // errors were left unread.
    result.output = process.readAllProcessOutput();
    // In milliseconds, so three minutes.
    result.ran = process.waitForProcessToFinish (180000);
    if (! result.ran)
        process.kill();
    result.exitCode = (int) process.getExitCode();
    return result;
}

// One shape of the module. The indentation and tab choices go to the services, markers goes to the
// generator call, and the rest shapes the module itself.
struct TVariant
{
    bool bypassable;
    bool skin;
    bool indentClass;
    bool tabs;
    bool markers;
    int controls;
};
}

TEST (GeneratedClassCompile, EveryVariantOfTheModuleClassCompilesWithJavac)
{
    const auto folder = TestSupport::GetTestRoot().getChildFile ("compile");
    // A class file left from an earlier run would satisfy the last check even if this run wrote
    // none.
    folder.deleteRecursively();
    const auto classes = folder.getChildFile ("classes");
    classes.createDirectory();

    juce::Array<TVariant> variants;
    // Each bit is one switch, so the sixteen values give every combination of the four. For
    // example 6 is binary 0110: not bypassable, with skin, indented class, no tabs; as 6 divides
    // by 3 it also has markers.
    for (int bits = 0; bits < 16; ++bits)
        variants.add ({ (bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0, bits % 3 == 0, 3 });
    // Two extremes follow: a module with no controls but a background object, and one with so many
    // that a single InitializeControls method does not hold them.
    variants.add ({ true, true, false, true, false, 0 });
    variants.add ({ false, false, true, false, true, 76 });

    juce::Array<juce::File> sources;
    for (int v = 0; v < variants.size(); ++v)
    {
        const auto& variant = variants.getReference (v);
        // A new fixture per variant, so no setting or control carries over to the next.
        ModuleFixture f;
        f.services.indentClass = variant.indentClass;
        f.services.useTabs = variant.tabs;
        auto& tree = f.module.GetModuleTree();
        const auto className = "Variant" + juce::String (v);
        tree.setProperty (ModuleKeys::className, className, nullptr);
        tree.setProperty (ModuleKeys::packageName, "com.example.variants", nullptr);
        tree.setProperty (ModuleKeys::bypassable, variant.bypassable, nullptr);
        // Quotes, a backslash and umlauts have to come out escaped or encoded correctly, or the
        // Java string literal breaks.
        tree.setProperty (ModuleKeys::name, "Variant \"" + juce::String (v) + "\" \\ Grüße", nullptr);
        tree.setProperty (ModuleKeys::moduleType, juce::String (ModuleKeys::moduleTypeValues[v % 20].value), nullptr);
        if (variant.skin)
            tree.setProperty (ModuleKeys::skinID, "Brushed \"Steel\"", nullptr);

        f.AddControl ("background")->MakeBackgroundObject();
        // Knobs, sliders and scroll bars in turn, knob1 first; a control
        // without position, size or skin code stands among them.
        for (int i = 0; i < variant.controls; ++i)
        {
            // Kind and name are picked by the same index, which gives knob1, slider2, bar3, knob4
            // and so on. The author code below relies on knob1 being a knob.
            static const int kinds[] = { 1, 2, 28 };
            static const char* const names[] = { "knob", "slider", "bar" };
            auto control = CreateControlOfType (nullptr, kinds[i % 3], &f.services);
            ASSERT_NE (control, nullptr);
            const auto name = juce::String (names[i % 3]) + juce::String (i + 1);
            control->SetNames (name, name, name);
            control->SetControlPosition (10 + i, 20, nullptr);
            if (i == 2)
                control->GetControlTree().setProperty (ControlKeys::isHighResolution, true, nullptr);
            // Reached only by the variant with 76 controls, where it is knob4; the others stop at
            // index 2.
            if (i == 3)
                control->GetControlTree().setProperty (ControlKeys::skin, juce::Uuid().toString(), nullptr);
            f.module.controls.add (control.release());
        }
        if (variant.controls > 0)
        {
            auto* plain = f.AddControl ("plain", 5, 5);
            plain->positioned = false;
            plain->skinned = false;
        }
        // A slider or knob with a bent range writes one line after its own,
        // a live line seven of its own: standing last, each places the method's
        // closing line by the index its lines end at.
        if (variant.controls == 3)
        {
            // Kind and range type follow v with periods 3 and 2, so six variants in a row cover
            // every pairing: variant 0 ends in a slider with range type 1, variant 5 in a line
            // with range type 2.
            static const int lastKinds[] = { 2, 1, CEditableLine::typeId };
            auto last = CreateControlOfType (nullptr, lastKinds[v % 3], &f.services);
            ASSERT_NE (last, nullptr);
            last->SetNames ("last", "last", "last");
            last->GetControlTree().setProperty (ContinuousKeys::rangeType, v % 2 == 0 ? 1 : 2, nullptr);
            last->GetControlTree().setProperty (ContinuousKeys::customMidpoint, "0.25", nullptr);
            last->GetControlTree().setProperty (ControlKeys::isBackgroundObject, false, nullptr);
            f.module.controls.add (last.release());
        }
        // A curve with colours for every state writes twice the lines of a
        // plain one: standing last, the method's closing line goes where its
        // own line count says its lines end.
        if (variant.controls > 3)
        {
            auto curve = CreateControlOfType (nullptr, CEditableCurve::typeId, &f.services);
            ASSERT_NE (curve, nullptr);
            curve->SetNames ("curve", "curve", "curve");
            for (auto* flag : { &CurveKeys::useCustomCurve, &CurveKeys::useCustomBackground, &CurveKeys::useCustomBorder,
                                &CurveKeys::useCustomDottedLine })
                curve->GetControlTree().setProperty (*flag, true, nullptr);
            f.module.controls.add (curve.release());
        }

        // Author code that uses the generated fields and the class's own clauses.
        juce::Array<TUserSection> sections;
        // Wraps the lines as the section that belongs to the given tag, in the form the generator
        // takes.
        auto add = [&] (const char* tag, juce::StringArray lines)
        {
            TUserSection s;
            s.beginKey = tag;
            s.lines = lines;
            sections.add (s);
        };
        add ("user imports", { "import java.util.ArrayList;" });
        // The sections depend on one another: Runnable needs the run method, the list needs the
        // import, and samples++ needs the field. If one is lost or lands in the wrong place, the
        // class does not compile.
        add ("class declaration", { "    implements Runnable" });
        add ("ProcessSample.pre-user", { "samples++;" });
        add ("user code and variables", { "private long samples = 0;", "public void run() { samples = 0; }",
                                          "private final ArrayList<Object> list = new ArrayList<>();" });
        // The module without controls has no knob1 field to call.
        if (variant.controls > 0)
            add ("Initialize.pre-user", { "knob1.SetValue( 0.25, false );" });

        f.editor.ReplaceAllText ({}, false);
        f.module.GenerateModuleSource (&f.editor, &sections, variant.markers);

        // The folders follow the package and the file has the class's name, as javac demands for a
        // public class.
        const auto file = folder.getChildFile ("com/example/variants/" + className + ".java");
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (file.replaceWithText (f.Text()));
        sources.add (file);
    }

    const auto result = Javac (sources, classes);
    ASSERT_TRUE (result.ran) << "javac did not finish";
    // On failure the compiler's own messages are shown, which name the variant's file.
    EXPECT_EQ (result.exitCode, 0) << result.output;
    for (int v = 0; v < variants.size(); ++v)
        EXPECT_TRUE (classes.getChildFile ("com/example/variants/Variant" + juce::String (v) + ".class").existsAsFile()) << v;
}

TEST (GeneratedClassCompile, ABrokenModuleClassIsRefused)
{
    // The check above is only worth something if javac does refuse: the same
    // class without the SDK's Notify override fails.
    const auto folder = TestSupport::GetTestRoot().getChildFile ("compile-broken");
    folder.deleteRecursively();
    folder.getChildFile ("classes").createDirectory();

    ModuleFixture f;
    f.Generate();
    const auto file = folder.getChildFile ("com/mycompany/newmodule/MyModule.java");
    file.getParentDirectory().createDirectory();
    // With one more parameter the method no longer overrides anything, which its @Override turns
    // into an error. If the generated signature changed and this text were not found, the class
    // would compile and the test would fail, so the replacement cannot silently do nothing.
    file.replaceWithText (f.Text().replace ("ModuleNotifications notification", "ModuleNotifications notification, int extra"));

    const auto result = Javac ({ file }, folder.getChildFile ("classes"));
    ASSERT_TRUE (result.ran);
    EXPECT_NE (result.exitCode, 0);
    // The refusal must come from the missing override and not from some unrelated error.
    EXPECT_TRUE (result.output.contains ("@Override") || result.output.contains ("method does not override"))
        << result.output;
}
