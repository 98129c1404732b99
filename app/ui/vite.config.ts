import { defineConfig } from 'vite';

// JSX goes through esbuild's automatic runtime; no React plugin is used.
export default defineConfig({
  esbuild: { jsx: 'automatic' },
  server: { host: '127.0.0.1', port: 1420, strictPort: true },
  build: {
    target: 'es2022',
    // Fonts stay files: the content security policy admits fonts from the app's own origin only.
    assetsInlineLimit: 0,
    rollupOptions: {
      // Radix marks its modules "use client"; that directive means nothing in this bundle.
      onwarn(warning, warn) {
        if (warning.code !== 'MODULE_LEVEL_DIRECTIVE') warn(warning);
      },
      output: {
        // The command client is its own chunk, preloaded by the page and shared by later chunks.
        manualChunks(id) {
          return id.includes('/src/api/') ? 'ipc' : undefined;
        },
      },
    },
  },
});
