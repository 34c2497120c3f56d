package ombrix.core;

/**
 * Loads module classes whose bytes the host keeps in memory. The host answers
 * GetClassData with the class file, or null when it does not hold the class.
 */
public class OmbrixClassLoader extends ClassLoader
{
    /** Address of the host object that serves the class bytes. */
    private final long nativeEngine;

    /** Class path of the module this loader belongs to, or null. */
    public String ombrixClassLoaderParentModule = null;

    public OmbrixClassLoader(long engine)
    {
        super(OmbrixClassLoader.class.getClassLoader());
        nativeEngine = engine;
    }

    @Override
    protected Class<?> findClass(String name) throws ClassNotFoundException
    {
        byte[] bytes = GetClassData(name);
        if (bytes == null)
            throw new ClassNotFoundException(name);
        return defineClass(name, bytes, 0, bytes.length);
    }

    // @native-methods
}
