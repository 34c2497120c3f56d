package ombrix.processors;

/** Keeps the package present in the SDK, since every designed module imports it on demand. */
final class ProcessorsPackage
{
    private ProcessorsPackage() {}
}
