import '@fontsource/geist-sans/400.css';
import '@fontsource/geist-sans/500.css';
import '@fontsource/geist-sans/600.css';
import '@fontsource/geist-mono/400.css';
import './styles/app.css';
import { QueryClientProvider } from '@tanstack/react-query';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { App } from './App';
import { createQueryClient } from './data/queryClient';
import { installPageGuards } from './frame/pageGuards';
import { ScreenErrorGuard } from './widgets/ScreenErrorGuard';

const queryClient = createQueryClient();
installPageGuards();
createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <QueryClientProvider client={queryClient}>
      <ScreenErrorGuard place="app">
        <App />
      </ScreenErrorGuard>
    </QueryClientProvider>
  </StrictMode>,
);
