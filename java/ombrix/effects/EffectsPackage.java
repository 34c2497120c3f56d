package ombrix.effects;

/** Keeps the package present in the SDK, since every designed module imports it on demand. */
final class EffectsPackage
{
    private EffectsPackage() {}
}
