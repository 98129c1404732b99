import { QueryClient } from '@tanstack/react-query';

// One cache per page. Results are stale at once (a screen that mounts refetches); polling stops
// while the page is hidden; one retry; the page's online guess never holds a call back.
export function createQueryClient(): QueryClient {
  return new QueryClient({
    defaultOptions: {
      queries: {
        retry: 1,
        staleTime: 0,
        refetchOnWindowFocus: false,
        refetchIntervalInBackground: false,
        networkMode: 'always',
      },
      mutations: { networkMode: 'always' },
    },
  });
}
