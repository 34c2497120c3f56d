#pragma once

// First-in-first-out stores of samples for the resampler: appended at the
// end, taken from the front, the held samples always at the start of the
// array. The owner serialises all access. Growth copies and reallocates, so
// an owner on the audio thread reserves its largest need beforehand.

class FlexibleAudioBuffer
{
public:
    FlexibleAudioBuffer();
    virtual ~FlexibleAudioBuffer();

    void Reserve (int n);
    void Append (const float* source, int n);
    // Six zeros: the resampler's priming before the first block.
    void AppendZeros();
    void Consume (int n);
    void Clear() { count = 0; }
    const float* GetReadPointer() const { return samples; }
    int GetCount() const { return count; }
    int GetCapacity() const { return capacity; }
    int GetReadOffset() const { return readOffset; }

private:
    float* samples = nullptr;
    int capacity = 0;
    int count = 0;
    int readOffset = 0;

    FlexibleAudioBuffer (const FlexibleAudioBuffer&) = delete;
    FlexibleAudioBuffer& operator= (const FlexibleAudioBuffer&) = delete;
};

class FlexibleAudioDoubleBuffer
{
public:
    FlexibleAudioDoubleBuffer();
    virtual ~FlexibleAudioDoubleBuffer();

    // Makes sure of at least 65536 samples of room, keeping the held ones.
    void EnsureCapacity();
    int GetCapacity() const { return capacity; }
    int GetCount() const { return count; }

private:
    double* samples = nullptr;
    int capacity = 0;
    int count = 0;
    int readOffset = 0;

    FlexibleAudioDoubleBuffer (const FlexibleAudioDoubleBuffer&) = delete;
    FlexibleAudioDoubleBuffer& operator= (const FlexibleAudioDoubleBuffer&) = delete;
};
