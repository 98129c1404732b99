import type { LucideIcon } from 'lucide-react';
import {
  ArrowLeftRight,
  BellRing,
  Bot,
  Briefcase,
  ChartCandlestick,
  ChartColumn,
  Database,
  FileCode,
  Layers,
  LayoutDashboard,
  LifeBuoy,
  ListOrdered,
  Orbit,
  Plug,
  ScrollText,
  Settings,
  ShieldCheck,
  Webhook,
  Workflow,
  Zap,
} from 'lucide-react';

export const kGroups = ['Trade', 'Automate', 'Analyse', 'System'] as const;
export type NavGroup = (typeof kGroups)[number];

export const kScreenIds = [
  'dashboard',
  'charts',
  'scalp',
  'options',
  'positions',
  'orders',
  'strategies',
  'scripts',
  'alerts',
  'approvals',
  'reports',
  'history',
  'arbitrage',
  'assistant',
  'rotation',
  'audit',
  'connect',
  'integrations',
  'settings',
  'help',
] as const;
export type ScreenId = (typeof kScreenIds)[number];

export interface NavEntry {
  id: ScreenId;
  label: string;
  group: NavGroup;
  keywords: string;
  icon: LucideIcon;
}

const row = (id: ScreenId, label: string, group: NavGroup, keywords: string, icon: LucideIcon) => ({
  id,
  label,
  group,
  keywords,
  icon,
});

export const NavigationTable: readonly NavEntry[] = [
  row('dashboard', 'Dashboard', 'Trade', 'home pnl overview', LayoutDashboard),
  row('charts', 'Charts', 'Trade', 'chart multi terminal candles order from chart', ChartCandlestick),
  row('scalp', 'Scalping', 'Trade', 'hotkeys quick trade scalper', Zap),
  row('options', 'Options', 'Trade', 'chain greeks iv payoff basket straddle', Layers),
  row('positions', 'Positions', 'Trade', 'holdings mtm open funds', Briefcase),
  row('orders', 'Orders & trades', 'Trade', 'orderbook tradebook fills', ListOrdered),
  row('strategies', 'Strategies', 'Automate', 'webhook symbol legs risk', Workflow),
  row('scripts', 'Scripts', 'Automate', 'openscript custom indicator pine import code', FileCode),
  row('alerts', 'Alerts', 'Automate', 'signals tradingview incoming', BellRing),
  row('approvals', 'Approvals', 'Automate', 'semi auto approve reject waiting local api history', ShieldCheck),
  row('reports', 'Reports', 'Analyse', 'performance latency api traffic results', ChartColumn),
  row(
    'history',
    'History',
    'Analyse',
    'candles data store download export csv parquet backtest portfolio sip analyzer',
    Database,
  ),
  row(
    'arbitrage',
    'Arbitrage',
    'Analyse',
    'arbitrage calendar spread carry cash futures basis rollover',
    ArrowLeftRight,
  ),
  row('assistant', 'Assistant', 'Analyse', 'ai chat claude assistant llm ask agent', Bot),
  row(
    'rotation',
    'Sector rotation',
    'Analyse',
    'rrg relative rotation sectors indices strength momentum',
    Orbit,
  ),
  row('audit', 'Audit log', 'Analyse', 'history events log', ScrollText),
  row('connect', 'Connect', 'System', 'broker zerodha kite dhan upstox accounts sign in', Plug),
  row(
    'integrations',
    'Integrations',
    'System',
    'tunnel ngrok cloudflare webhook url tradingview gocharting chartink telegram whatsapp bot alerts',
    Webhook,
  ),
  row('settings', 'Settings', 'System', 'preferences theme about mcp ai updates', Settings),
  row('help', 'Help', 'System', 'docs support troubleshooting crash logs faq', LifeBuoy),
];

const byId = new Map(NavigationTable.map((entry) => [entry.id, entry]));

export function isScreenId(value: unknown): value is ScreenId {
  return typeof value === 'string' && byId.has(value as ScreenId);
}

export function navEntry(id: ScreenId): NavEntry {
  return byId.get(id)!;
}

// Label prefix beats label substring beats keyword substring; ties keep table order.
export function rankScreens(text: string): NavEntry[] {
  const needle = text.trim().toLowerCase();
  if (needle === '') return [...NavigationTable];
  const score = (entry: NavEntry) => {
    const label = entry.label.toLowerCase();
    if (label.startsWith(needle)) return 3;
    if (label.includes(needle)) return 2;
    return entry.keywords.includes(needle) ? 1 : 0;
  };
  return NavigationTable.map((entry) => ({ entry, score: score(entry) }))
    .filter((ranked) => ranked.score > 0)
    .sort((a, b) => b.score - a.score)
    .map((ranked) => ranked.entry);
}
