// Small VST3 plug-ins the plug-in host's tests load, written against the VST3
// headers alone. One source makes two bundles:
//  - the gain (FIXTURE_CLASSES 1): a stereo gain with a program list of two,
//    MIDI events echoed back, its gain and program kept as state, and an
//    editor view that fills the host's window with one colour. The left
//    channel carries the sound; the right one reports to the test: sample 0
//    the number of gain changes received, 1 the sample rate in kHz, 2 the
//    block length, 3 the play head's time in samples (-1 with none). A left input sample of exactly 2 comes out as NaN.
//    Copied into a bundle whose name holds "Broken", it describes itself but
//    refuses to start, as a plug-in that fails to instantiate does.
//  - the pair (FIXTURE_CLASSES 2): the same gain offered as two classes,
//    "Zeta Gain" and "alpha Gain", for the host's choice dialog.

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include <X11/Xlib.h>
#include <atomic>
#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <limits>
#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
constexpr ParamID gainID = 0;
constexpr ParamID programID = 1;

// Counts the initialize() calls of every instance in this loaded copy of the library. In a bundle
// whose path holds "Broken" the first call gives 1 and succeeds; the second gives 2 and is
// refused, even on a fresh instance.
std::atomic<int> startCount { 0 };

// sizeof names the type TUID, so all 16 bytes are compared; sizeof (a) would give the size of a
// pointer, as array parameters decay.
bool SameIID (const TUID a, const TUID b)
{
    return std::memcmp (a, b, sizeof (TUID)) == 0;
}

// Widens byte by byte, so the text must be plain ASCII. At most 127 characters are copied, which
// leaves the last of the 128 places for the terminator.
void CopyText (String128 target, const char* text)
{
    int i = 0;
    for (; text[i] != 0 && i < 127; ++i)
        target[i] = (char16) text[i];
    target[i] = 0;
}

// Answers a query for the one interface an object offers (or FUnknown).
tresult Offer (const TUID iid, const TUID offered, FUnknown* object, void** obj)
{
    if (SameIID (iid, offered) || SameIID (iid, FUnknown_iid))
    {
        // The caller receives a reference of its own and must release it. The FUnknown pointer can
        // stand for the offered interface only because the classes that use this have a single
        // interface base; GainPlugin has three and makes its own casts.
        object->addRef();
        *obj = object;
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

// Whether this library was loaded from a bundle meant to fail.
bool IsBrokenCopy()
{
    Dl_info info {};
    // dladdr gives the path of the library that holds this very function, not that of the host
    // program. The search covers the whole path and minds case, so a parent folder named "Broken"
    // counts too.
    if (dladdr ((void*) &IsBrokenCopy, &info) == 0 || info.dli_fname == nullptr)
        return false;
    return std::strstr (info.dli_fname, "Broken") != nullptr;
}

// The editor's view: a child window of fixed size on an X connection of its own. The X server
// fills it with its background colour, so there is no drawing code and no event loop. It keeps no
// pointer to the plug-in that made it.
class ColourView : public IPlugView
{
public:
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        return Offer (iid, IPlugView_iid, this, obj);
    }
    uint32 PLUGIN_API addRef() override { return ++references; }
    uint32 PLUGIN_API release() override
    {
        // The count is kept in a local because the member is gone once the object has deleted
        // itself.
        const uint32 left = --references;
        if (left == 0)
            delete this;
        return left;
    }

    tresult PLUGIN_API isPlatformTypeSupported (FIDString type) override
    {
        return std::strcmp (type, kPlatformTypeX11EmbedWindowID) == 0 ? kResultTrue : kResultFalse;
    }
    tresult PLUGIN_API attached (void* parent, FIDString) override
    {
        display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return kResultFalse;
        // The parent pointer carries an X11 window number, not an address. The last argument is
        // the background, which the server paints by itself whenever the window is shown.
        window = XCreateSimpleWindow (display, (Window) (uintptr_t) parent, 0, 0, width, height, 0, 0, 0x2a7fff);
        XMapWindow (display, window);
        // Xlib buffers its requests, and nothing later in this class would send them, so without
        // the flush the window might not appear.
        XFlush (display);
        return kResultOk;
    }
    tresult PLUGIN_API removed() override
    {
        // After a failed attached() or an earlier removed() there is no display and nothing to
        // undo. The window goes first, since destroying it needs the open connection.
        if (display != nullptr)
        {
            XDestroyWindow (display, window);
            XCloseDisplay (display);
        }
        display = nullptr;
        return kResultOk;
    }
    tresult PLUGIN_API onWheel (float) override { return kResultFalse; }
    tresult PLUGIN_API onKeyDown (char16, int16, int16) override { return kResultFalse; }
    tresult PLUGIN_API onKeyUp (char16, int16, int16) override { return kResultFalse; }
    tresult PLUGIN_API getSize (ViewRect* size) override
    {
        *size = ViewRect (0, 0, width, height);
        return kResultOk;
    }
    tresult PLUGIN_API onSize (ViewRect*) override { return kResultOk; }
    tresult PLUGIN_API onFocus (TBool) override { return kResultOk; }
    tresult PLUGIN_API setFrame (IPlugFrame*) override { return kResultOk; }
    tresult PLUGIN_API canResize() override { return kResultFalse; }
    tresult PLUGIN_API checkSizeConstraint (ViewRect*) override { return kResultOk; }

private:
    std::atomic<uint32> references { 1 };
    Display* display = nullptr;
    Window window = 0;
    static constexpr int width = 320;
    static constexpr int height = 180;
};

// Processor and controller in one object, so both sides share gain and program directly and a host
// finds the controller by querying the component. Values arrive through process(),
// setParamNormalized() or setState(), and the last writer wins.
class GainPlugin : public IComponent, public IAudioProcessor, public IEditController
{
public:
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        // Each interface base has its own address inside the object, so every answer needs its own
        // cast. FUnknown and IPluginBase are reached through two or more bases; both are answered
        // through IComponent, which keeps the object's FUnknown pointer the same at each query.
        if (SameIID (iid, IComponent_iid) || SameIID (iid, IPluginBase_iid) || SameIID (iid, FUnknown_iid))
            *obj = static_cast<IComponent*> (this);
        else if (SameIID (iid, IAudioProcessor_iid))
            *obj = static_cast<IAudioProcessor*> (this);
        else if (SameIID (iid, IEditController_iid))
            *obj = static_cast<IEditController*> (this);
        else
        {
            *obj = nullptr;
            return kNoInterface;
        }
        addRef();
        return kResultOk;
    }
    uint32 PLUGIN_API addRef() override { return ++references; }
    uint32 PLUGIN_API release() override
    {
        const uint32 left = --references;
        if (left == 0)
            delete this;
        return left;
    }

    // IPluginBase (both sides share it)
    tresult PLUGIN_API initialize (FUnknown*) override
    {
        // A broken copy describes itself once, then refuses to start.
        if (++startCount > 1 && IsBrokenCopy())
            return kResultFalse;
        return kResultOk;
    }
    tresult PLUGIN_API terminate() override { return kResultOk; }

    // IComponent
    tresult PLUGIN_API getControllerClassId (TUID) override { return kResultFalse; }
    tresult PLUGIN_API setIoMode (IoMode) override { return kResultOk; }
    // One audio and one event bus in each direction; other media types have none.
    int32 PLUGIN_API getBusCount (MediaType type, BusDirection) override { return type == kAudio || type == kEvent ? 1 : 0; }
    tresult PLUGIN_API getBusInfo (MediaType type, BusDirection dir, int32 index, BusInfo& bus) override
    {
        if (index != 0 || (type != kAudio && type != kEvent))
            return kInvalidArgument;
        bus.mediaType = type;
        bus.direction = dir;
        // Stereo for audio; on an event bus the number means MIDI channels.
        bus.channelCount = type == kAudio ? 2 : 16;
        CopyText (bus.name, type == kAudio ? (dir == kInput ? "In" : "Out") : (dir == kInput ? "MIDI In" : "MIDI Out"));
        bus.busType = kMain;
        bus.flags = BusInfo::kDefaultActive;
        return kResultOk;
    }
    tresult PLUGIN_API getRoutingInfo (RoutingInfo&, RoutingInfo&) override { return kNotImplemented; }
    tresult PLUGIN_API activateBus (MediaType, BusDirection, int32, TBool) override { return kResultOk; }
    tresult PLUGIN_API setActive (TBool) override { return kResultOk; }
    tresult PLUGIN_API setState (IBStream* state) override
    {
        float values[2] = {};
        int32 read = 0;
        // A short or failed read leaves gain and program as they were: both values are stored only
        // once all eight bytes have arrived.
        if (state == nullptr || state->read (values, sizeof (values), &read) != kResultOk || read != (int32) sizeof (values))
            return kResultFalse;
        gain = values[0];
        program = values[1];
        return kResultOk;
    }
    tresult PLUGIN_API getState (IBStream* state) override
    {
        // The layout setState() reads back: gain, then program, as two floats in the machine's
        // byte order. A gain that a float cannot hold exactly, such as 0.1, returns slightly
        // changed.
        float values[2] = { (float) gain, (float) program };
        int32 written = 0;
        return state != nullptr ? state->write (values, sizeof (values), &written) : kResultFalse;
    }

    // IAudioProcessor
    tresult PLUGIN_API setBusArrangements (SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs, int32 numOuts) override
    {
        // The counts are tested first, so the arrays are read only when each has an entry.
        return numIns == 1 && numOuts == 1 && inputs[0] == SpeakerArr::kStereo && outputs[0] == SpeakerArr::kStereo ? kResultTrue : kResultFalse;
    }
    tresult PLUGIN_API getBusArrangement (BusDirection, int32 index, SpeakerArrangement& arrangement) override
    {
        if (index != 0)
            return kInvalidArgument;
        arrangement = SpeakerArr::kStereo;
        return kResultOk;
    }
    tresult PLUGIN_API canProcessSampleSize (int32 size) override { return size == kSample32 ? kResultTrue : kResultFalse; }
    uint32 PLUGIN_API getLatencySamples() override { return 0; }
    tresult PLUGIN_API setupProcessing (ProcessSetup& setup) override
    {
        sampleRate = setup.sampleRate;
        return kResultOk;
    }
    tresult PLUGIN_API setProcessing (TBool) override { return kResultOk; }
    tresult PLUGIN_API process (ProcessData& data) override
    {
        if (auto* changes = data.inputParameterChanges)
        {
            for (int32 i = 0; i < changes->getParameterCount(); ++i)
            {
                auto* queue = changes->getParameterData (i);
                if (queue == nullptr || queue->getPointCount() <= 0)
                    continue;
                int32 offset = 0;
                ParamValue value = 0;
                // Only the queue's last point is used, and its offset is ignored: a ramp from 0.2
                // to 0.8 within the block plays the whole block at 0.8.
                queue->getPoint (queue->getPointCount() - 1, offset, value);
                if (queue->getParameterId() == gainID)
                {
                    gain = value;
                    // Counts queues, not points: a gain queue of five points adds one. Calls to
                    // setParamNormalized() and setState() are not counted.
                    ++gainChanges;
                }
                else if (queue->getParameterId() == programID)
                {
                    program = value;
                }
            }
        }

        // Events are passed on with their sample offsets unchanged, and only when the host gives
        // both lists.
        if (data.inputEvents != nullptr && data.outputEvents != nullptr)
        {
            for (int32 i = 0; i < data.inputEvents->getEventCount(); ++i)
            {
                Event event {};
                if (data.inputEvents->getEvent (i, event) == kResultOk)
                    data.outputEvents->addEvent (event);
            }
        }

        // Parameters and events are already handled here, so a call without audio buses still
        // delivers them.
        if (data.numInputs < 1 || data.numOutputs < 1 || data.outputs[0].numChannels < 2)
            return kResultOk;
        const float* left = data.inputs[0].channelBuffers32[0];
        float* outLeft = data.outputs[0].channelBuffers32[0];
        float* outRight = data.outputs[0].channelBuffers32[1];
        for (int32 i = 0; i < data.numSamples; ++i)
        {
            // The input is read before the output is written, so the host may use one buffer for
            // both.
            const float in = left[i];
            outLeft[i] = in == 2.0f ? std::numeric_limits<float>::quiet_NaN() : in * (float) gain;
            outRight[i] = 0.0f;
        }
        // Where the host's play head says the block starts: -1 when it gives
        // no playing position in samples.
        const auto* context = data.processContext;
        // A stopped transport counts as no position, even when the context holds a time.
        const bool placed = context != nullptr && (context->state & ProcessContext::kPlaying) != 0;
        const float report[4] = { (float) gainChanges, (float) (sampleRate / 1000.0), (float) data.numSamples,
                                  placed ? (float) context->projectTimeSamples : -1.0f };
        // The report overwrites the zeros just written. A block of two samples carries only the
        // first two values, so a test that reads the play head needs at least four.
        for (int32 i = 0; i < 4 && i < data.numSamples; ++i)
            outRight[i] = report[i];
        return kResultOk;
    }
    uint32 PLUGIN_API getTailSamples() override { return 0; }

    // IEditController
    tresult PLUGIN_API setComponentState (IBStream* state) override { return setState (state); }
    tresult PLUGIN_API getParameterCount() override { return 2; }
    tresult PLUGIN_API getParameterInfo (int32 index, ParameterInfo& info) override
    {
        // Clears every field first; those not set below stay zero, such as gain's stepCount, which
        // marks it as continuous.
        info = ParameterInfo();
        if (index == 0)
        {
            info.id = gainID;
            CopyText (info.title, "Gain");
            CopyText (info.shortTitle, "Gain");
            info.defaultNormalizedValue = 1.0;
            info.flags = ParameterInfo::kCanAutomate;
            return kResultOk;
        }
        if (index == 1)
        {
            info.id = programID;
            CopyText (info.title, "Program");
            CopyText (info.shortTitle, "Program");
            // One step means two values, normalised 0 and 1, which getParamStringByValue() shows
            // as "Quiet" and "Loud". The program is stored and reported but does not alter the
            // sound.
            info.stepCount = 1;
            info.flags = ParameterInfo::kIsProgramChange | ParameterInfo::kIsList;
            return kResultOk;
        }
        return kInvalidArgument;
    }
    tresult PLUGIN_API getParamStringByValue (ParamID id, ParamValue value, String128 text) override
    {
        if (id == programID)
            CopyText (text, value < 0.5 ? "Quiet" : "Loud");
        else
            CopyText (text, std::to_string (value).c_str());
        return kResultOk;
    }
    tresult PLUGIN_API getParamValueByString (ParamID, TChar*, ParamValue&) override { return kResultFalse; }
    ParamValue PLUGIN_API normalizedParamToPlain (ParamID, ParamValue value) override { return value; }
    ParamValue PLUGIN_API plainParamToNormalized (ParamID, ParamValue value) override { return value; }
    ParamValue PLUGIN_API getParamNormalized (ParamID id) override { return id == gainID ? gain.load() : id == programID ? program.load() : 0.0; }
    tresult PLUGIN_API setParamNormalized (ParamID id, ParamValue value) override
    {
        if (id == gainID)
            gain = value;
        else if (id == programID)
            program = value;
        return kResultOk;
    }
    tresult PLUGIN_API setComponentHandler (IComponentHandler*) override { return kResultOk; }
    IPlugView* PLUGIN_API createView (FIDString name) override
    {
        // The view starts with one reference, which passes to the caller; its release() deletes
        // the view.
        return name != nullptr && std::strcmp (name, ViewType::kEditor) == 0 ? new ColourView() : nullptr;
    }

private:
    std::atomic<uint32> references { 1 };
    // Atomic because the controller's calls and process() may come from different threads.
    std::atomic<double> gain { 1.0 };
    std::atomic<double> program { 0.0 };
    // Touched by process() alone, so it needs no atomic. It runs on for the life of the instance.
    int gainChanges = 0;
    double sampleRate = 0.0;
};

#ifndef FIXTURE_CLASSES
#define FIXTURE_CLASSES 1
#endif

// The pair's factory order, Zeta before alpha, is the reverse of their alphabetical order when
// case is ignored.
const char* ClassName (int index)
{
    if (FIXTURE_CLASSES == 1)
        return "Fixture Gain";
    return index == 0 ? "Zeta Gain" : "alpha Gain";
}

void ClassID (int index, TUID cid)
{
    const char base[] = "TrellaneFixture";
    std::memcpy (cid, base, 15);
    // The last byte tells the classes of both bundles apart: the gain ends in '2', the pair in '4'
    // and '5'. The copy above takes 15 bytes, without the terminator, to leave room for it.
    cid[15] = (char) ('0' + FIXTURE_CLASSES * 2 + index);
}

class Factory : public IPluginFactory
{
public:
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        return Offer (iid, IPluginFactory_iid, this, obj);
    }
    // The host gives the factory back once; it lives with the library.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    tresult PLUGIN_API getFactoryInfo (PFactoryInfo* info) override
    {
        *info = PFactoryInfo ("Trellane Fixtures", "https://localhost", "fixtures@localhost", PFactoryInfo::kNoFlags);
        return kResultOk;
    }
    int32 PLUGIN_API countClasses() override { return FIXTURE_CLASSES; }
    tresult PLUGIN_API getClassInfo (int32 index, PClassInfo* info) override
    {
        if (index < 0 || index >= FIXTURE_CLASSES)
            return kInvalidArgument;
        TUID cid;
        ClassID (index, cid);
        *info = PClassInfo (cid, PClassInfo::kManyInstances, kVstAudioEffectClass, ClassName (index));
        return kResultOk;
    }
    tresult PLUGIN_API createInstance (FIDString cid, FIDString iid, void** obj) override
    {
        for (int i = 0; i < FIXTURE_CLASSES; ++i)
        {
            TUID own;
            ClassID (i, own);
            // The host passes the raw 16 bytes of the ID, not a terminated string, so they are
            // compared as memory.
            if (SameIID (reinterpret_cast<const char*> (cid), own))
            {
                // The new object holds one reference and a successful query adds a second; the
                // release below leaves one for the host. If the query fails, that release deletes
                // the object.
                auto* plugin = new GainPlugin();
                const auto result = plugin->queryInterface (reinterpret_cast<const char*> (iid), obj);
                plugin->release();
                return result;
            }
        }
        *obj = nullptr;
        return kNoInterface;
    }
};
}

extern "C"
{
__attribute__ ((visibility ("default"))) bool ModuleEntry (void*) { return true; }
__attribute__ ((visibility ("default"))) bool ModuleExit() { return true; }
__attribute__ ((visibility ("default"))) IPluginFactory* GetPluginFactory()
{
    // Built on the first call and the same object at every later one, which is why its reference
    // counting can be a constant.
    static Factory factory;
    return &factory;
}
}
